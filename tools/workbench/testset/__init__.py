"""A test set's inputs and what they are: finding them and their expected
answers; one input through both solvers and the explainer (its scratch copy,
the verdicts, the features and coverage, the step of its answer); the made
set's folder, its subtasks, their coverage and the features each subtask's
constraints allow; a task read as a header, as marks and edges, or in the
validator's layout; the validator's runs.
"""
