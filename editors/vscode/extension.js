// Runs `kdm check --format json` on a .kdm script when it is opened or saved and shows what it
// finds as diagnostics. kdm reads the file on disk, so unsaved edits are checked at the next
// save.
'use strict';

const childProcess = require('child_process');
const path = require('path');
const vscode = require('vscode');
const { findingsToDiagnostics } = require('./check_findings');

const severities = {
  error: vscode.DiagnosticSeverity.Error,
  warning: vscode.DiagnosticSeverity.Warning,
  information: vscode.DiagnosticSeverity.Information,
};

function activate(context) {
  const diagnostics = vscode.languages.createDiagnosticCollection('kdm');
  const output = vscode.window.createOutputChannel('kdm check');
  context.subscriptions.push(diagnostics, output);

  const check = (document) => {
    if (document.languageId !== 'kdm' || document.uri.scheme !== 'file') return;
    const kdm = vscode.workspace.getConfiguration('kdm').get('path') || 'kdm';
    const file = document.uri.fsPath;
    // Run in the script's folder: kdm looks for the files the script loads beside it.
    childProcess.execFile(kdm, ['check', '--format', 'json', path.basename(file)],
      { cwd: path.dirname(file) }, (error, stdout, stderr) => {
        // 1 is "the script has errors", which is what the report is for.
        if (error && (typeof error.code !== 'number' || error.code > 1)) {
          output.appendLine(`${kdm} check ${file}: ${stderr || error.message}`);
          diagnostics.delete(document.uri);
          return;
        }
        const lines = document.getText().split(/\r\n|\r|\n/);
        try {
          diagnostics.set(document.uri, findingsToDiagnostics(stdout, lines).map(toDiagnostic));
        } catch (fault) {
          output.appendLine(`${kdm} check ${file}: ${fault.message}`);
        }
      });
  };

  context.subscriptions.push(
    vscode.workspace.onDidOpenTextDocument(check),
    vscode.workspace.onDidSaveTextDocument(check),
    vscode.workspace.onDidCloseTextDocument((document) => diagnostics.delete(document.uri)));
  vscode.workspace.textDocuments.forEach(check);
}

function toDiagnostic(found) {
  const range = new vscode.Range(found.line, found.startColumn, found.line, found.endColumn);
  const diagnostic = new vscode.Diagnostic(range, found.message, severities[found.severity]);
  diagnostic.code = found.code;
  diagnostic.source = found.source;
  return diagnostic;
}

function deactivate() {}

module.exports = { activate, deactivate };
