// Feeds the report of `kdm check --format json` on a small broken script to the mapping of the
// editor extension (editors/vscode/check_findings.js) and checks the diagnostics it makes:
// 0-based lines, the underlined columns, severities, rule ids as codes.
//   node check_findings_test.js KDM CHECK_FINDINGS_JS
'use strict';

const assert = require('assert');
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const [kdm, mappingPath] = process.argv.slice(2);
if (!kdm || !mappingPath) {
  console.error('usage: node check_findings_test.js KDM CHECK_FINDINGS_JS');
  process.exit(2);
}
const { findingsToDiagnostics } = require(path.resolve(mappingPath));

// Windows-1252, as a disc holds it: the é of line 3 is one byte, one column.
const script = [
  '[Start]',
  'FOO',
  'MESSAGE "caf\xE9',
  '  X =1',
  'NEWWINDOW MENU',
  'NEWGRAPHIC LOGO, MENU',
  'Y= 1',
  '  MENU.SHOWW 1,2',
  '[ghost_Click]',
  '',
];

const tests = [];
const test = (title, body) => tests.push({ title, body });

const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'kdm-findings-'));
fs.writeFileSync(path.join(folder, 'broken.kdm'), Buffer.from(script.join('\r\n'), 'latin1'));
const run = childProcess.spawnSync(kdm, ['check', '--format', 'json', 'broken.kdm'], { cwd: folder });
fs.rmSync(folder, { recursive: true, force: true });
const report = run.stdout.toString('utf8');
// The document as the editor shows it: the same characters, one a byte.
const lines = script;
const byLine = (diagnostics, line) => diagnostics.filter((found) => found.line === line);

test('kdm reports errors with exit status 1', () => {
  assert.strictEqual(run.status, 1, `status ${run.status}: ${run.stderr}`);
});

test('a finding at a column underlines the word there, on the 0-based line', () => {
  const [found] = byLine(findingsToDiagnostics(report, lines), 1);
  assert.deepStrictEqual(found, {
    line: 1, startColumn: 0, endColumn: 3, severity: 'error',
    message: found.message, code: 'unknown-command', source: 'kdm',
  });
  assert.match(found.message, /FOO/);
});

test('a finding of the whole line underlines it from its first non-space', () => {
  const diagnostics = findingsToDiagnostics(report, lines);
  const [quote] = byLine(diagnostics, 2);
  assert.deepStrictEqual([quote.code, quote.startColumn, quote.endColumn], ['unterminated-quote', 0, 13]);
  const [space] = byLine(diagnostics, 3);
  assert.deepStrictEqual([space.code, space.startColumn, space.endColumn], ['assignment-space', 2, 6]);
});

test('rule ids and severities come through for every finding, in line order', () => {
  const diagnostics = findingsToDiagnostics(report, lines);
  const seen = diagnostics.map((found) => `${found.line} ${found.severity} ${found.code}`);
  const kdmSaw = JSON.parse(report).findings.map((found) => `${found.line - 1} ${found.severity} ${found.rule}`);
  assert.deepStrictEqual(seen, kdmSaw);
  assert.ok(seen.some((entry) => / warning /.test(entry)), `no warning among ${seen}`);
  assert.ok(seen.some((entry) => / error /.test(entry)), `no error among ${seen}`);
  for (const found of diagnostics) {
    assert.ok(found.startColumn <= found.endColumn && found.endColumn <= lines[found.line].length, JSON.stringify(found));
  }
});

test('columns and lines outside the document are kept inside it', () => {
  const outside = JSON.stringify({ findings: [
    { file: 'a.kdm', line: 40, column: 0, severity: 'warning', rule: 'r', message: 'm' },
    { file: 'a.kdm', line: 1, column: 99, severity: 'note', rule: 'r', message: 'm' },
    { file: 'a.kdm', line: 0, column: 0, severity: 'error', rule: 'r', message: 'm' },
  ] });
  const found = findingsToDiagnostics(outside, ['ab', 'cd']);
  assert.deepStrictEqual(found.map((d) => [d.line, d.startColumn, d.endColumn, d.severity]),
    [[1, 0, 2, 'warning'], [0, 2, 2, 'information'], [0, 0, 2, 'error']]);
});

test('a clean script gives no diagnostics, and text that is no report is refused', () => {
  assert.deepStrictEqual(findingsToDiagnostics('{"findings": []}', ['[Start]']), []);
  assert.throws(() => findingsToDiagnostics('{"runs": []}', []), /findings/);
  assert.throws(() => findingsToDiagnostics('kdm: cannot read', []), SyntaxError);
});

let passed = 0;
let failed = 0;
for (const { title, body } of tests) {
  try {
    body();
    ++passed;
    console.log(`ok: ${title}`);
  } catch (fault) {
    ++failed;
    console.log(`FAILED: ${title}\n  ${fault.message.split('\n').join('\n  ')}`);
  }
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
