// The browser edition's first visit, each load in a fresh browser profile
// (nothing cached, no service worker yet), on a processor 4 times slower:
//   first visit  the bytes of every file the page fetches until the main
//                menu is drawn, each gzip -9, summed;
//   menu         navigation start to the main menu drawn (median of 3 loads);
//   layout shift the loads' largest sum of layout shifts.
// Another site given after the first (say, a build before a change) is
// measured in the same run, loads alternating, and printed beside it.
// usage: LIRA_NODE_MODULES=build-web/src/console/web/npm/node_modules \
//          node bench/web_first_visit.mjs build-web/site [OTHER_SITE]
import {readFileSync} from "node:fs";
import {join} from "node:path";
import {gzipSync} from "node:zlib";

import {MENU_THREE, launch, screen_rows} from "../tests/web/browser.mjs";

const LOADS = 3;
const CPU_SLOWDOWN = 4;
const GOALS = {transfer: 130, menu: 300, shift: 0.05};

// The screen's rows as the tests read them or, on a build from before the
// page drew its own screen, as xterm.js drew them (blanks as no-break
// spaces), so that such a build can be measured beside. Runs in the page.
function rows_of_either(screen_rows) {
  const rows = screen_rows();
  if (rows.length > 0) return rows;
  return [...document.querySelectorAll("#screen .xterm-rows > *")].map((row) =>
    row.textContent.replace(/\u00a0/g, " ").replace(/ +$/, ""),
  );
}

const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];

// Runs in the page before its scripts: notes when the menu's third line first
// shows, and sums the layout shifts.
function probe(rows_text, menu_three) {
  window.__first = {menu: null, shift: 0};
  new MutationObserver(() => {
    if (window.__first.menu === null && rows_text()[3] === menu_three) window.__first.menu = performance.now();
  }).observe(document, {subtree: true, childList: true, characterData: true});
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) window.__first.shift += entry.value;
  }).observe({type: "layout-shift", buffered: true});
}

// One first visit: [menu ms, layout shift, the site's files fetched until the menu].
async function first_visit(site) {
  const browser = await launch(site);
  try {
    const {page} = browser;
    const rows_text = `() => (${rows_of_either})(${screen_rows})`;
    await page.addInitScript({content: `(${probe})(${rows_text}, ${JSON.stringify(MENU_THREE)});`});
    const cdp = await page.context().newCDPSession(page);
    await cdp.send("Emulation.setCPUThrottlingRate", {rate: CPU_SLOWDOWN});
    const fetched = new Set();
    let counting = true;
    page.on("request", (request) => {
      if (counting && request.url().startsWith(browser.url)) fetched.add(new URL(request.url()).pathname);
    });
    await page.goto(browser.url);
    await page.waitForFunction(() => window.__first.menu !== null, null, {timeout: 20000});
    counting = false;
    const {menu, shift} = await page.evaluate(() => window.__first);
    return [menu, shift, [...fetched]];
  } finally {
    await browser.close();
  }
}

// The figures of a site from its loads.
function figures(site, loads) {
  const files = new Set(loads.flatMap(([, , fetched]) => fetched));
  let transfer = 0;
  const sizes = [];
  for (const path of [...files].sort()) {
    const file = path.endsWith("/") ? path + "index.html" : path;
    const size = gzipSync(readFileSync(join(site, file)), {level: 9}).length;
    sizes.push(`${file.slice(1)} ${size}`);
    transfer += size;
  }
  return {
    transfer: transfer / 1024,
    menu: median(loads.map(([menu]) => menu)),
    menus: loads.map(([menu]) => menu.toFixed(0)).join(" "),
    shift: Math.max(...loads.map(([, shift]) => shift)),
    sizes: sizes.join(", "),
  };
}

const sites = process.argv.slice(2);
const loads = sites.map(() => []);
for (let i = 0; i < LOADS; ++i) {
  for (const [index, site] of sites.entries()) loads[index].push(await first_visit(site));
}
const results = sites.map((site, index) => figures(site, loads[index]));
results.forEach((result, index) => {
  console.log(`${sites[index]}\n  files (gzip -9 bytes): ${result.sizes}`);
});
const column = (pick, format) => results.map((result) => format(pick(result)).padStart(16)).join("");
console.log(`${"".padEnd(14)}${sites.map((_, index) => (index === 0 ? "this site" : "other").padStart(16)).join("")}    goal`);
console.log(`first visit   ${column((r) => r.transfer, (v) => `${v.toFixed(1)} KB`)}    <= ${GOALS.transfer} KB`);
console.log(`menu          ${column((r) => r.menu, (v) => `${v.toFixed(0)} ms`)}    <= ${GOALS.menu} ms  (loads: ${results.map((r) => r.menus).join(" | ")})`);
console.log(`layout shift  ${column((r) => r.shift, (v) => v.toFixed(3))}    <= ${GOALS.shift}`);
