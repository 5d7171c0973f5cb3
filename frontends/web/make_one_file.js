#!/usr/bin/env node
// Puts the page together as one HTML file that plays from anywhere, a disk or a mail
// attachment included: the program (its wasm inside it), the worklet and the media stream
// (base64) beside the page's own code, and the icon as a data address.
// Usage: make_one_file.js INDEX.html PAGE.js WORKLET.js PROGRAM.js STREAM.bin ICON.png OUT.html
'use strict';

const fs = require('fs');

const [indexFile, pageFile, workletFile, programFile, streamFile, iconFile, outFile] =
  process.argv.slice(2);
if (!outFile) {
  console.error('usage: make_one_file.js INDEX.html PAGE.js WORKLET.js PROGRAM.js STREAM.bin ' +
    'ICON.png OUT.html');
  process.exit(2);
}

const base64Of = (file) => fs.readFileSync(file).toString('base64');
const page = fs.readFileSync(pageFile, 'utf8');
if (/<\/script/i.test(page)) {
  console.error(`make_one_file.js: ${pageFile} says </script, which would end its script early`);
  process.exit(1);
}

function replaced(html, pattern, by) {
  if (!pattern.test(html)) {
    console.error(`make_one_file.js: ${indexFile} has no ${pattern}`);
    process.exit(1);
  }
  return html.replace(pattern, () => by);
}

// The scripts as text: their own base64 (the program's wasm) is not encoded twice.
const textOf = (file) => fs.readFileSync(file, 'utf8');
const embedded = {
  program: textOf(programFile),
  worklet: textOf(workletFile),
  stream: base64Of(streamFile),
};
// Inside a script element "</" could end it; in a string "<\/" is the same text.
const embeddedScript = JSON.stringify(embedded).replace(/<\//g, '<\\/');
let html = fs.readFileSync(indexFile, 'utf8');
// Nothing beside the file: the icon goes in it, and the manifest, for the served folder, away.
html = replaced(html, /<link rel="icon"[^>]*>/,
  `<link rel="icon" type="image/png" href="data:image/png;base64,${base64Of(iconFile)}">`);
html = replaced(html, /<link rel="manifest"[^>]*>\n/, '');
html = replaced(html, /<link rel="apple-touch-icon"[^>]*>\n/, '');
// The maker's page is beside the served page only.
html = replaced(html, /<\/style>/, '  .served-only { display: none; }\n</style>');
html = replaced(html, /<script src="page.js"><\/script>/,
  `<script>window.vgashowEmbedded = ${embeddedScript};</script>\n<script>\n${page}</script>`);
fs.writeFileSync(outFile + '.part', html);
fs.renameSync(outFile + '.part', outFile);
