// Tokenizes lines of .kdm scripts, most from the examples of docs/script-language.md, with the
// grammar of editors/vscode and the editor's own TextMate engine, and checks the scope of each
// token named; then checks that every line of the manual's examples and of the sample disc's
// menu is tokenized without a gap, so that no construct they use goes unhighlighted.
//   node tokenize_kdm.js GRAMMAR MODULES MANUAL MENU
// MODULES is the node_modules folder that `npm ci` filled from this folder's package-lock.json;
// MANUAL is docs/script-language.md, MENU demo/launcher.kdm.
'use strict';

const fs = require('fs');
const path = require('path');

const [grammarPath, modules, manualPath, menuPath] = process.argv.slice(2);
if (!grammarPath || !modules || !manualPath || !menuPath) {
  console.error('usage: node tokenize_kdm.js GRAMMAR MODULES MANUAL MENU');
  process.exit(2);
}
const vsctm = require(path.join(modules, 'vscode-textmate'));
const oniguruma = require(path.join(modules, 'vscode-oniguruma'));

// Each case: a line, then [text, scope] for tokens in the order they stand; tokens between
// them are not looked at. The scopes are separated by spaces; one that starts with "!" must be
// absent from the token.
const cases = [
  // Sections and comments.
  ['[Start]', [['[', 'punctuation.definition.section.begin.kdm'], ['Start', 'entity.name.function.section.kdm'], [']', 'punctuation.definition.section.end.kdm']]],
  ['[Play_MouseEnter]', [['Play_MouseEnter', 'entity.name.function.section.kdm']]],
  ['  [Launcher_Close]  ', [['Launcher_Close', 'entity.name.function.section.kdm']]],
  ['[Start]// a header: the comment follows the bracket directly', [['Start', 'entity.name.function.section.kdm'], ['//', 'punctuation.definition.comment.kdm'], [' a header: the comment follows the bracket directly', 'comment.line.double-slash.kdm']]],
  ['[Later] // not a header: a space stands before the comment', [['[Later] ', '!entity.name.function.section.kdm'], ['//', 'comment.line.double-slash.kdm']]],
  ['// Lines before the first section never run.', [['//', 'punctuation.definition.comment.kdm'], [' Lines before the first section never run.', 'comment.line.double-slash.kdm']]],
  ['  // an indented comment', [['//', 'comment.line.double-slash.kdm']]],
  // Commands, strings and comments after them.
  ['MESSAGE "Hello"  // a comment after a statement', [['MESSAGE', 'support.function.command.kdm'], ['"', 'punctuation.definition.string.begin.kdm'], ['Hello', 'string.quoted.double.kdm'], ['"', 'punctuation.definition.string.end.kdm'], ['//', 'comment.line.double-slash.kdm']]],
  ['MESSAGE "A // inside quotes is text"', [['MESSAGE', 'support.function.command.kdm'], ['A // inside quotes is text', 'string.quoted.double.kdm !comment.line.double-slash.kdm']]],
  ['MESSAGE "a; [bracketed] text, IF X=1"', [['a; [bracketed] text, IF X=1', 'string.quoted.double.kdm !keyword.operator.comparison.kdm !punctuation.separator.parameter.kdm'], ['"', 'punctuation.definition.string.end.kdm']]],
  ['SETTITLE "Say ""hi"""', [['SETTITLE', 'support.function.command.kdm'], ['Say ', 'string.quoted.double.kdm'], ['""', 'constant.character.escape.quote.kdm'], ['hi', 'string.quoted.double.kdm'], ['""', 'constant.character.escape.quote.kdm'], ['"', 'punctuation.definition.string.end.kdm']]],
  ['MESSAGE "unterminated, // no end', [['unterminated, // no end', 'string.quoted.double.kdm']]],
  ['closelauncher', [['closelauncher', 'support.function.command.kdm']]],
  ['NEWHOTSPOT PLAY,255,BUTTON', [['NEWHOTSPOT', 'support.function.command.kdm'], ['PLAY', 'variable.other.readwrite.kdm'], [',', 'punctuation.separator.parameter.kdm'], ['255', 'constant.numeric.integer.decimal.kdm'], [',', 'punctuation.separator.parameter.kdm'], ['BUTTON', 'variable.other.readwrite.kdm']]],
  ['NEWANIMATION BLINK,BUTTON,"FORWARD",1,1,200,2,200', [['NEWANIMATION', 'support.function.command.kdm'], ['FORWARD', 'string.quoted.double.kdm'], ['200', 'constant.numeric.integer.decimal.kdm']]],
  ['LOADFROMINI "MyDisc.Visits",VISITS', [['LOADFROMINI', 'support.function.command.kdm'], ['MyDisc.Visits', 'string.quoted.double.kdm'], ['VISITS', 'variable.other.readwrite.kdm']]],
  ['REQUESTDISCANYDRIVE "MYDISC","Please insert My Disc."', [['REQUESTDISCANYDRIVE', 'support.function.command.kdm']]],
  ['OPENFILEMAXIMIZED "index.HTML"', [['OPENFILEMAXIMIZED', 'support.function.command.kdm']]],
  // Procedure calls, and names that only begin like commands.
  ['Quit', [['Quit', 'variable.function.procedure.kdm']]],
  ['ButtonOutline // the mask and map', [['ButtonOutline', 'variable.function.procedure.kdm'], ['//', 'comment.line.double-slash.kdm']]],
  ['MESSAGES', [['MESSAGES', 'variable.function.procedure.kdm !support.function.command.kdm']]],
  ['IFFY', [['IFFY', 'variable.function.procedure.kdm !keyword.control.conditional.if.kdm']]],
  // Methods: known ones, and a name that is no method.
  ['LOGO.LOADFRAME 1,"logo.bmp","pics.dat:logo.bmp"', [['LOGO', 'variable.other.object.kdm'], ['.', 'punctuation.accessor.kdm'], ['LOADFRAME', 'support.function.method.kdm'], ['1', 'constant.numeric.integer.decimal.kdm'], ['logo.bmp', 'string.quoted.double.kdm'], [',', 'punctuation.separator.parameter.kdm'], ['pics.dat:logo.bmp', 'string.quoted.double.kdm']]],
  ['MENU.SHOW', [['MENU', 'variable.other.object.kdm'], ['SHOW', 'support.function.method.kdm']]],
  ['  cards.next', [['cards', 'variable.other.object.kdm'], ['next', 'support.function.method.kdm']]],
  ['BUTTON.PLAYANIMATION BLINK', [['PLAYANIMATION', 'support.function.method.kdm'], ['BLINK', 'variable.other.readwrite.kdm']]],
  ['MENU.WOBBLE', [['MENU', 'variable.other.object.kdm'], ['WOBBLE', 'entity.name.function.member.kdm !support.function.method.kdm']]],
  // Property writes and assignments: "=" assigns here, where in an IF it compares.
  ['LOGO.LEFT=10', [['LOGO', 'variable.other.object.kdm'], ['.', 'punctuation.accessor.kdm'], ['LEFT', 'variable.other.property.kdm'], ['=', 'keyword.operator.assignment.kdm'], ['10', 'constant.numeric.integer.decimal.kdm']]],
  ['MENU.LEFT = 10', [['LEFT', 'variable.other.property.kdm'], ['=', 'keyword.operator.assignment.kdm'], ['10', 'constant.numeric.integer.decimal.kdm']]],
  ['APP.DIRECTFROMCDFILENAME="E:\\Programs\\app.exe"', [['DIRECTFROMCDFILENAME', 'variable.other.property.kdm'], ['=', 'keyword.operator.assignment.kdm'], ['E:\\Programs\\app.exe', 'string.quoted.double.kdm']]],
  ['SCORE=7', [['SCORE', 'variable.other.readwrite.kdm'], ['=', 'keyword.operator.assignment.kdm'], ['7', 'constant.numeric.integer.decimal.kdm']]],
  ['X=-7', [['-7', 'constant.numeric.integer.decimal.kdm']]],
  ['BUTTON=RUNBUTTON', [['BUTTON', 'variable.other.readwrite.kdm'], ['=', 'keyword.operator.assignment.kdm'], ['RUNBUTTON', 'variable.other.readwrite.kdm']]],
  ['W=MENU.WIDTH', [['MENU', 'variable.other.object.kdm'], ['.', 'punctuation.accessor.kdm'], ['WIDTH', 'variable.other.property.kdm']]],
  ['LAUNCHERID="MyDisc"', [['LAUNCHERID', 'variable.language.kdm'], ['=', 'keyword.operator.assignment.kdm'], ['MyDisc', 'string.quoted.double.kdm']]],
  ['CDNumber="CD1"', [['CDNumber', 'variable.language.kdm']]],
  // Numbers are whole operands: a name with digits is a name.
  ['NEWGRAPHIC BUTTON2,MENU', [['BUTTON2', 'variable.other.readwrite.kdm !constant.numeric.integer.decimal.kdm']]],
  ['COUNT=007', [['007', 'constant.numeric.integer.decimal.kdm']]],
  ['NEXT=2ND', [['2ND', 'variable.other.readwrite.kdm !constant.numeric.integer.decimal.kdm']]],
  ['A=1.5', [['1', 'variable.other.object.kdm'], ['5', 'variable.other.property.kdm']]],
  // Conditions.
  ['IF SCORE>5 AND NAME="Ann" THEN', [['IF', 'keyword.control.conditional.if.kdm'], ['SCORE', 'variable.other.readwrite.kdm'], ['>', 'keyword.operator.comparison.kdm'], ['5', 'constant.numeric.integer.decimal.kdm'], ['AND', 'keyword.operator.logical.kdm'], ['NAME', 'variable.other.readwrite.kdm'], ['=', 'keyword.operator.comparison.kdm'], ['Ann', 'string.quoted.double.kdm'], ['THEN', 'keyword.control.conditional.then.kdm']]],
  ['IF LOGO.WIDTH=80 AND LOGO.HEIGHT=60 AND LOGO.CURRENTFRAME=2 THEN', [['LOGO', 'variable.other.object.kdm'], ['WIDTH', 'variable.other.property.kdm'], ['=', 'keyword.operator.comparison.kdm'], ['80', 'constant.numeric.integer.decimal.kdm'], ['AND', 'keyword.operator.logical.kdm'], ['HEIGHT', 'variable.other.property.kdm'], ['=', 'keyword.operator.comparison.kdm'], ['AND', 'keyword.operator.logical.kdm'], ['CURRENTFRAME', 'variable.other.property.kdm'], ['2', 'constant.numeric.integer.decimal.kdm'], ['THEN', 'keyword.control.conditional.then.kdm']]],
  ['IF A<>1 OR B<=2 XOR C>=3 THEN', [['<>', 'keyword.operator.comparison.kdm'], ['OR', 'keyword.operator.logical.kdm'], ['<=', 'keyword.operator.comparison.kdm'], ['XOR', 'keyword.operator.logical.kdm'], ['>=', 'keyword.operator.comparison.kdm']]],
  ['IF "ab"<"abc" THEN', [['ab', 'string.quoted.double.kdm'], ['<', 'keyword.operator.comparison.kdm'], ['abc', 'string.quoted.double.kdm']]],
  ['IF NAME="x=1 AND y THEN" THEN', [['x=1 AND y THEN', 'string.quoted.double.kdm !keyword.operator.logical.kdm !keyword.control.conditional.then.kdm'], ['THEN', 'keyword.control.conditional.then.kdm']]],
  ['IF RequestedDiscAvailable=1 THEN // found', [['RequestedDiscAvailable', 'variable.language.kdm'], ['THEN', 'keyword.control.conditional.then.kdm'], ['//', 'comment.line.double-slash.kdm']]],
  ['  if a=3', [['if', 'keyword.control.conditional.if.kdm'], ['=', 'keyword.operator.comparison.kdm']]],
  ['IF BRANDNEW THEN', [['BRANDNEW', 'variable.other.readwrite.kdm !keyword.operator.logical.kdm']]],
  ['ENDIF', [['ENDIF', 'keyword.control.conditional.endif.kdm']]],
  ['  endif // the inner block', [['endif', 'keyword.control.conditional.endif.kdm'], ['//', 'comment.line.double-slash.kdm']]],
];

// The lines of every kdm block of the manual, and of the sample menu (Windows-1252).
function scriptLines() {
  const manual = fs.readFileSync(manualPath, 'utf8');
  const lines = [];
  for (const block of manual.matchAll(/^```kdm\n([\s\S]*?)^```/gm)) lines.push(...block[1].split('\n'));
  lines.push(...fs.readFileSync(menuPath, 'latin1').split(/\r\n|\r|\n/));
  return lines.filter((line) => line.trim() !== '');
}

// Text that no construct claims: a token with no scope but the grammar's own and meta ones. A
// line that starts with "[" but is no header (a space before its comment) is a statement the
// launcher cannot run, left plain.
function unscopedText(tokens) {
  return tokens
    .filter((token) => token.text.trim() !== '' && !token.text.startsWith('['))
    .filter((token) => token.scopes.every((scope) => scope === 'source.kdm' || scope.startsWith('meta.')))
    .map((token) => token.text);
}

function tokensOf(grammar, line) {
  const { tokens } = grammar.tokenizeLine(line, vsctm.INITIAL);
  return tokens.map((token) => ({ text: line.slice(token.startIndex, token.endIndex), scopes: token.scopes }));
}

// The problems of one case: expected tokens that are missing or of the wrong scope.
function problemsOf(tokens, expected) {
  const problems = [];
  let next = 0;
  for (const [text, scopes] of expected) {
    const at = tokens.findIndex((token, index) => index >= next && token.text === text);
    if (at < 0) {
      problems.push(`no token "${text}" after token ${next}`);
      continue;
    }
    for (const scope of scopes.split(' ')) {
      const absent = scope.startsWith('!');
      const name = absent ? scope.slice(1) : scope;
      if (tokens[at].scopes.includes(name) === absent) {
        problems.push(`"${text}" ${absent ? 'has' : 'lacks'} ${name}: ${tokens[at].scopes.join(' ')}`);
      }
    }
    next = at + 1;
  }
  return problems;
}

async function main() {
  const wasm = fs.readFileSync(path.join(modules, 'vscode-oniguruma/release/onig.wasm'));
  await oniguruma.loadWASM(wasm.buffer.slice(wasm.byteOffset, wasm.byteOffset + wasm.byteLength));
  const registry = new vsctm.Registry({
    onigLib: Promise.resolve({
      createOnigScanner: (patterns) => new oniguruma.OnigScanner(patterns),
      createOnigString: (text) => new oniguruma.OnigString(text),
    }),
    loadGrammar: async (scopeName) =>
      scopeName === 'source.kdm' ? vsctm.parseRawGrammar(fs.readFileSync(grammarPath, 'utf8'), grammarPath) : null,
  });
  const grammar = await registry.loadGrammar('source.kdm');

  let passed = 0;
  let failed = 0;
  for (const [line, expected] of cases) {
    const tokens = tokensOf(grammar, line);
    const problems = problemsOf(tokens, expected);
    if (problems.length === 0) {
      ++passed;
    } else {
      ++failed;
      console.log(`FAILED: ${line}`);
      for (const problem of problems) console.log(`  ${problem}`);
      for (const token of tokens) console.log(`    "${token.text}": ${token.scopes.join(' ')}`);
    }
  }
  const lines = scriptLines();
  const gaps = lines.filter((line) => unscopedText(tokensOf(grammar, line)).length > 0);
  if (lines.length > 200 && gaps.length === 0) {
    ++passed;
  } else {
    ++failed;
    console.log(`FAILED: every token of the ${lines.length} lines of the manual's examples and the sample menu has a scope`);
    for (const line of gaps) console.log(`  ${line}: ${unscopedText(tokensOf(grammar, line)).join(' | ')}`);
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}

main().catch((fault) => {
  console.error(fault);
  process.exit(2);
});
