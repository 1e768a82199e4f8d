"""A test set's inputs and what they are:

  inputs       finding the inputs and their expected-answer files
  folder       the made set's folder: its layout, made aside and put in place whole
  checking     one input through both solvers and the explainer; all inputs
  scratch      the work directories and the input's copy in them
  task_header  the vertex count, marks and edge count as solution reads them
  verdicts     what each solver's run means; expected answer; agreement
  features     the fixed feature list, each row's features, the coverage
  answer_step  the step at which the answer is first reached
  explain      the explainer's document of an input
  task_graph   a task as marks and edges, its removals and its file layout
  canonical    a valid input rewritten in the one layout the validator takes
  validator    running the built input validator: a verdict, or its figures
  subtasks     subtasks: a plan's subtask lines, their constraints, validator flags, and
               which tests meet them
"""
