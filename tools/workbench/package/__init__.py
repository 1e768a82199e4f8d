"""tools/package (tambril-package): a contest problem package made from a set
that make-set made, in the two versions of the package format that judges
and their checkers read, and the older one zipped as judges import it; or a
CMS task folder. One module per concern:

  cli          the command line: options, refusals, then the packages made
  metadata     what the command line says of the problem: its names, licence,
               limits, each checked against what the formats can hold
  made_set     reading a made set: its inputs in the plan's order, answers
  sample       the example input and solution's answer to it
  shipped      where the project's own example, submissions and validator source are
  problem_yaml problem.yaml for each version
  statement    the statement, in LaTeX, and as HTML with the sample's picture
  data         data/: sample, secret and (newer version only) invalid_input
  pictures     the judges' picture of each small case, drawn by the explainer
  input_visualizer  the newer version's program that draws a case's picture
  submissions  the submissions by verdict folder
  archive      the zip of the older version, files at its root
  cms_task     the CMS task folder: task.yaml, its tests and subtasks' scoring
  set_subtasks the set's subtasks, held to the set and the validator, as a
               scored task groups its tests
  cms_statement the CMS task's statement as one LaTeX document
  sample_figure the sample's graph drawn in it, laid out by Graphviz
  pdf          pdflatex making it a PDF
  outdir       OUTDIR: made aside and put in place whole
The input validator's run and the canonical layout are shared: testset/.
"""
