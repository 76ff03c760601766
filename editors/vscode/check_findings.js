// Turns the JSON report of `kdm check --format json` into editor-neutral diagnostics, so that
// the mapping runs under plain node as well as inside the editor (extension.js wraps the
// result in vscode.Diagnostic).
'use strict';

// kdm counts lines and columns from 1 (column 0: the whole line); the editor counts both from
// 0. A script is Windows-1252, one byte a character, so kdm's columns are the editor's too.
function findingsToDiagnostics(reportText, documentLines) {
  const report = JSON.parse(reportText);
  if (!report || !Array.isArray(report.findings)) {
    throw new Error('not a report of kdm check: no "findings" list');
  }
  return report.findings.map((finding) => {
    const line = Math.max(0, Math.min((finding.line || 1) - 1, documentLines.length - 1));
    const text = documentLines[line] || '';
    const range = findingRange(text, finding.column || 0);
    return {
      line,
      startColumn: range.start,
      endColumn: range.end,
      severity: finding.severity === 'error' ? 'error' : finding.severity === 'warning' ? 'warning' : 'information',
      message: finding.message,
      code: finding.rule,
      source: 'kdm',
    };
  });
}

// A finding at a column underlines the word that starts there (up to a space or a comma), at
// least one character; one without a column underlines the line from its first non-space.
function findingRange(text, column) {
  if (column < 1) {
    const first = text.search(/[^ ]/);
    return first < 0 ? { start: 0, end: text.length } : { start: first, end: text.length };
  }
  const start = Math.min(column - 1, text.length);
  const stop = text.slice(start).search(/[ ,]/);
  const end = stop < 0 ? text.length : start + stop;
  return { start, end: Math.max(end, Math.min(start + 1, text.length)) };
}

module.exports = { findingsToDiagnostics };
