"""tools/package (tambril-package): a contest problem package made from a set
that make-set made, in the two versions of the package format that judges
and their checkers read, and the older one zipped as judges import it; or a
CMS task folder. One module each for the command line, the problem's
metadata, the made set read, the sample, the project's shipped files,
problem.yaml, the statement, data/, the judges' pictures and the input
visualizer, submissions/, the zip, the CMS task (its task.yaml, subtasks,
statement, the sample's figure and the PDF) and OUTDIR. The input
validator's run and the canonical layout are shared: testset/.
"""
