// scripts/serve-web serves its folder's own files and nothing else: a link out of the folder
// (to a file or to a folder) is not followed, and a folder is never listed; the page, its
// files and a link inside the folder are served.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const { spawn } = require('child_process');

const work = process.argv[process.argv.indexOf('--work') + 1];
const script = path.resolve(__dirname, '../../../scripts/serve-web');

function fail(line) {
  console.error('FAILED: ' + line);
  process.exit(1);
}

function get(url) {
  return new Promise((resolve, reject) => {
    http.get(url, (response) => {
      let body = '';
      response.on('data', (chunk) => { body += chunk; });
      response.on('end', () => resolve({ status: response.statusCode, body }));
    }).on('error', reject);
  });
}

(async () => {
  fs.rmSync(work, { recursive: true, force: true });
  const site = path.join(work, 'site');
  const outside = path.join(work, 'outside');
  fs.mkdirSync(path.join(site, 'pictures'), { recursive: true });
  fs.mkdirSync(outside, { recursive: true });
  fs.writeFileSync(path.join(site, 'index.html'), '<p>the page</p>');
  fs.writeFileSync(path.join(site, 'stream.bin'), 'the stream');
  fs.writeFileSync(path.join(site, 'pictures', 'title.png'), 'a picture');
  fs.writeFileSync(path.join(outside, 'secret.txt'), 'not for the web');
  fs.symlinkSync(path.join(outside, 'secret.txt'), path.join(site, 'secret.txt'));
  fs.symlinkSync(outside, path.join(site, 'elsewhere'));
  fs.symlinkSync('stream.bin', path.join(site, 'again.bin'));

  const server = spawn(script, [site, '0'], { stdio: ['ignore', 'pipe', 'ignore'] });
  try {
    const base = await new Promise((resolve, reject) => {
      let said = '';
      server.stdout.on('data', (chunk) => {
        said += chunk;
        const found = said.match(/http:\/\/127\.0\.0\.1:\d+\//);
        if (found) resolve(found[0]);
      });
      server.on('exit', (code) => reject(new Error(`serve-web exited ${code}: "${said}"`)));
    });
    const cases = [
      ['', 200, '<p>the page</p>'],
      ['stream.bin', 200, 'the stream'],
      ['pictures/title.png', 200, 'a picture'],
      ['again.bin', 200, 'the stream'],
      ['secret.txt', 404, null],
      ['elsewhere/secret.txt', 404, null],
      ['elsewhere/', 404, null],
      ['pictures/', 404, null],
      ['%2e%2e/outside/secret.txt', 404, null],
      ['missing.bin', 404, null],
    ];
    for (const [file, status, body] of cases) {
      const answer = await get(base + file);
      if (answer.status !== status || (body !== null && answer.body !== body) ||
          answer.body.includes('not for the web') || answer.body.includes('title.png')) {
        fail(`/${file}: HTTP ${answer.status} "${answer.body.slice(0, 80)}", not ${status}`);
      }
      console.log(`/${file}: HTTP ${answer.status}`);
    }
  } finally {
    server.kill();
  }
})().catch((error) => fail(error.stack));
