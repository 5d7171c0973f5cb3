// A show's own name on the page: the folder vgashow-make --page --name writes wears it in its
// title and About, served and as its one file opened from disk (NAME.html), and in its web app
// manifest; our page playing a named stream (?data=) takes the name from the stream, as text;
// our own show keeps our title.
'use strict';

const fs = require('fs');
const path = require('path');
const { spawnSync } = require('child_process');
const { pathToFileURL } = require('url');
const web = require('../../support/web_page.js');

const settings = web.testSettings();
const madePage = path.join(settings.work, 'page');
const name = 'Party <b>Demo</b> & "friends" \u2665';
const fileName = 'Party-b-Demo-b-friends-\u2665';

function makeNamedShow() {
  const stream = path.join(settings.work, 'named.bin');
  const maker = path.join(path.dirname(settings.native), 'vgashow-make');
  const run = spawnSync(maker, ['--name', name, '-o', stream, '--page', madePage],
    { encoding: 'utf8', env: { ...process.env, VGASHOW_PAGE_DIR: settings.site } });
  web.check(run.status === 0, `vgashow-make failed: ${run.stderr}`);
  return fs.readFileSync(stream);
}

function namesOn(page) {
  return page.evaluate(() => ({
    title: document.title,
    about: document.getElementById('about-line').textContent,
    heading: document.getElementById('about-title').textContent,
    bold: document.querySelectorAll('#about-title b, #about-line b').length,
  }));
}

(async () => {
  const stream = makeNamedShow();
  web.check(!fs.existsSync(path.join(madePage, 'vgashow.html')), 'the one file kept our name');
  const manifest = JSON.parse(fs.readFileSync(path.join(madePage, 'manifest.webmanifest'), 'utf8'));
  web.check(manifest.name === name, `the manifest's name is "${manifest.name}"`);
  web.check(manifest.short_name === 'Party <b>Dem',
    `the manifest's short name is "${manifest.short_name}"`);
  console.log('the manifest: its name and short name');

  const site = await web.serveSite(settings.site);
  const made = await web.serveSite(madePage);
  const browser = await web.openBrowser();
  try {
    const query = '?headless&seed=3&no-sound';
    const runs = [
      ['the made page, served', made.url, query, {}],
      ['the made page in one file, from disk', pathToFileURL(madePage).href + '/',
        encodeURIComponent(fileName) + '.html' + query, {}],
      ['our page playing the named stream', site.url, query + '&data=named.bin', {
        prepare: (page) => page.route('**/named.bin',
          (route) => route.fulfill({ status: 200, body: stream })),
      }],
    ];
    for (const [what, url, page, options] of runs) {
      const run = await web.runPage(browser, url, page, options);
      web.check(run.lines.includes('done'), `${what}: did not end: ${run.lines.slice(-3)}`);
      const names = await namesOn(run.page);
      web.check(names.title === name, `${what}: the title is "${names.title}"`);
      web.check(names.about === 'About ' + name, `${what}: About says "${names.about}"`);
      web.check(names.heading === name, `${what}: About's heading is "${names.heading}"`);
      web.check(names.bold === 0, `${what}: the name was taken as markup`);
      console.log(`${what}: the name in the title and About`);
      await run.page.close();
    }
    const ours = await web.runPage(browser, site.url, query);
    const names = await namesOn(ours.page);
    web.check(names.title.startsWith('vgashow:') && names.about === 'About vgashow',
      `our show: the title is "${names.title}", About "${names.about}"`);
    console.log('our show: our title');
  } finally {
    await browser.close();
    site.close();
    made.close();
  }
})().catch((error) => web.check(false, error.stack || String(error)));
