"""tools/package (tambril-package): a contest problem package made from a set
that make-set made, in the two versions of the package format that judges
and their checkers read, and the older one zipped as judges import it; one
module each for the command line, the problem's metadata, the made set read,
the sample, the project's shipped files, problem.yaml, the statement, data/,
submissions/, the zip and OUTDIR. The input validator's run and the
canonical layout are shared: testset/.
"""
