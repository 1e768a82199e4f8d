"""make-set: makes a test set from a plan (tools/make-set is the entry point;
installed, the command tambril-make-set), one module each for the plan, the
programs it finds, one test made, a plan's hand-made inputs and its own
generators, and the command line. The set's folder, which check-tests and
package read too, is testset/folder; the subtasks' model and record,
testset/subtasks.
"""
