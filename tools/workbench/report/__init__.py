"""What the tools show of their runs: the text table and what follows it
(the coverage, the candidates, the proposed limits), the document that
--json writes and its JSON Schema (report.schema.json), the page of --html
drawn from it (the verdict matrix, the charts, the explainer's drawings),
and stress's page beside a shrunk input.
"""
