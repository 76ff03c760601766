// Loads the editor extension (editors/vscode/extension.js) with a stand-in for the editor's API
// and checks its wiring: a saved .kdm script is checked by the kdm named in the setting, in the
// script's folder, and its findings land as diagnostics; a kdm that cannot be run is reported in
// the output channel and clears the script's diagnostics; other documents are left alone.
//   node extension_test.js KDM EXTENSION_JS
'use strict';

const assert = require('assert');
const fs = require('fs');
const Module = require('module');
const os = require('os');
const path = require('path');

const [kdm, extensionPath] = process.argv.slice(2);
if (!kdm || !extensionPath) {
  console.error('usage: node extension_test.js KDM EXTENSION_JS');
  process.exit(2);
}

// What the extension did through the stand-in API.
const seen = { set: new Map(), deleted: [], output: [] };
const handlers = {};
let kdmSetting = kdm;
const vscode = {
  Range: class { constructor(...at) { this.at = at; } },
  Diagnostic: class { constructor(range, message, severity) { Object.assign(this, { range, message, severity }); } },
  DiagnosticSeverity: { Error: 'E', Warning: 'W', Information: 'I' },
  languages: {
    createDiagnosticCollection: () => ({
      set: (uri, diagnostics) => seen.set.set(uri.fsPath, diagnostics),
      delete: (uri) => seen.deleted.push(uri.fsPath),
    }),
  },
  window: { createOutputChannel: () => ({ appendLine: (line) => seen.output.push(line) }) },
  workspace: {
    getConfiguration: (section) => ({ get: (key) => (section === 'kdm' && key === 'path' ? kdmSetting : undefined) }),
    onDidOpenTextDocument: (handler) => { handlers.open = handler; },
    onDidSaveTextDocument: (handler) => { handlers.save = handler; },
    onDidCloseTextDocument: (handler) => { handlers.close = handler; },
    textDocuments: [],
  },
};
const load = Module._load;
Module._load = (request, ...rest) => (request === 'vscode' ? vscode : load(request, ...rest));
const extension = require(path.resolve(extensionPath));

const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'kdm-extension-'));
const documentOf = (name, text, languageId = 'kdm') => {
  const file = path.join(folder, name);
  fs.writeFileSync(file, text);
  return { languageId, uri: { scheme: 'file', fsPath: file }, getText: () => text };
};
// The extension checks in the background: wait until it has answered for the file.
const settled = async (file) => {
  for (let wait = 0; wait < 200 && !seen.set.has(file) && !seen.deleted.includes(file); ++wait) {
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
};

const tests = [
  ['a saved script gets the findings of kdm check, with the files beside it', async () => {
    const document = documentOf('menu.kdm', '[Start]\nNEWWINDOW MENU\nNEWGRAPHIC LOGO,MENU\nLOGO.LOADFRAME 1,"gone.bmp"\nFOO\n');
    handlers.save(document);
    await settled(document.uri.fsPath);
    const diagnostics = seen.set.get(document.uri.fsPath);
    assert.ok(diagnostics, `no diagnostics; output: ${seen.output}`);
    const unknown = diagnostics.find((found) => found.code === 'unknown-command');
    assert.deepStrictEqual([unknown.range.at, unknown.severity, unknown.source], [[4, 0, 4, 3], 'E', 'kdm']);
    // kdm looked for gone.bmp in the script's own folder.
    assert.ok(diagnostics.some((found) => /gone\.bmp/.test(found.message)), diagnostics.map((found) => found.message).join('; '));
  }],
  ['a kdm that cannot be run is said in the output channel', async () => {
    kdmSetting = path.join(folder, 'no-such-kdm');
    const document = documentOf('other.kdm', '[Start]\n');
    handlers.open(document);
    await settled(document.uri.fsPath);
    kdmSetting = kdm;
    assert.ok(!seen.set.has(document.uri.fsPath) && seen.deleted.includes(document.uri.fsPath));
    assert.ok(seen.output.some((line) => line.includes('no-such-kdm') && line.includes('other.kdm')), seen.output.join('\n'));
  }],
  ['documents of other languages, or not on disk, are not checked', async () => {
    handlers.save(documentOf('notes.txt', 'FOO\n', 'plaintext'));
    handlers.save({ ...documentOf('draft.kdm', 'FOO\n'), uri: { scheme: 'untitled', fsPath: 'draft.kdm' } });
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.deepStrictEqual([...seen.set.keys()].filter((file) => !file.endsWith('menu.kdm')), []);
  }],
];

(async () => {
  extension.activate({ subscriptions: [] });
  let passed = 0;
  let failed = 0;
  for (const [title, body] of tests) {
    try {
      await body();
      ++passed;
      console.log(`ok: ${title}`);
    } catch (fault) {
      ++failed;
      console.log(`FAILED: ${title}\n  ${fault.message.split('\n').join('\n  ')}`);
    }
  }
  fs.rmSync(folder, { recursive: true, force: true });
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
})();
