// The served folder once visited plays offline: its service worker keeps the page's files, so
// that with the network gone the page loads again and the program reaches the credits page.
'use strict';

const web = require('../../support/web_page.js');

const settings = web.testSettings();

(async () => {
  const site = await web.serveSite(settings.site);
  const browser = await web.openBrowser();
  try {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(site.url + '?seed=7');
    await page.waitForFunction(() => window.vgashow && window.vgashow.waitingForKey, null,
      { timeout: 30000 });
    await page.evaluate(() => navigator.serviceWorker.ready);
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector('link[rel="manifest"]');
      return (await fetch(link.href)).json();
    });
    web.check(manifest.icons && manifest.icons.length > 0, 'the manifest names no icon');
    await context.setOffline(true);
    await page.reload();
    await page.waitForFunction(() => window.vgashow && window.vgashow.waitingForKey, null,
      { timeout: 30000 });
    const notice = await page.evaluate(() => document.getElementById('notice-text').textContent);
    web.check(notice === '', `offline, the page says "${notice}"`);
    console.log('offline, the visited folder reached the credits page again');
    await context.close();
  } finally {
    await browser.close();
    site.close();
  }
})().catch((error) => web.fail(error.stack));
