"""data/ of a package: data/sample holds the example, data/secret the set's
valid inputs in the validator's layout with their answers (the digits and a
line feed), and, in the newer version only, data/invalid_input the set's
invalid inputs as they are (the older version's checker allows nothing but
sample and secret in data/). Cases are used in name order, so each name
starts with its number in the plan's order, zero-padded."""

SAMPLE_NAME = "example"


def numbered(tests):
    """(case name, test) in the given order: 01-NAME, 02-NAME, ..."""
    width = max(2, len(str(len(tests))))
    return [(f"{index:0{width}d}-{test.name}", test) for index, test in enumerate(tests, start=1)]


def data_files(sample, secret, invalid, with_invalid):
    """{path within the package: bytes}. sample: (input, answer digits);
    secret: tests with their canonical input as data; invalid: tests."""
    files = {
        f"data/sample/01-{SAMPLE_NAME}.in": sample[0],
        f"data/sample/01-{SAMPLE_NAME}.ans": sample[1] + b"\n",
    }
    for name, test in numbered(secret):
        files[f"data/secret/{name}.in"] = test.data
        files[f"data/secret/{name}.ans"] = test.answer + b"\n"
    if with_invalid:
        for name, test in numbered(invalid):
            files[f"data/invalid_input/{name}.in"] = test.data
    return files
