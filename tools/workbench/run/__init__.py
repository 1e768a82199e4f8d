"""Running programs: one engine, the process groups it starts, one pool of parallel runs."""
