"""What the tools show of their runs:

  table          the text table and its summary line
  coverage_text  the coverage summary and the gaps after the table
  candidate_text the verdict matrix and the candidates after the table
  limits_text    the proposed limits in the text report
  json_report    the document that --json writes and --html renders
  limits_json    the proposed limits in the JSON and the summary
  report.schema.json  the JSON Schema of that document
  html_report    the page of --html
  candidate_page the verdict matrix on the page
  limits_page    the proposed limits on the page, with a chart of the runs
  step_chart     the chart of counts by step on the page
  drawing        the explainer's drawing of an input, for a page
  drawings       the drawings of a set's small inputs, for the page's cards
  failure_page   stress's page beside a shrunk input
"""
