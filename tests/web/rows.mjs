// Types amounts into the browser edition and prints the screen after each
// result: 25 rows per amount, one per line, trailing blanks trimmed.
// usage: node rows.mjs SITE SCREEN AMOUNT [SCREEN AMOUNT ...]
// (SCREEN: 1 YTL to TL, 2 TL to YTL)
// Exit status 77 when the browser tests cannot run here, saying why.
import {AFTER, SKIP, enter_amount, menu, open_site, skip_reason, wait_row} from "./browser.mjs";

async function main() {
  const skip = skip_reason();
  if (skip !== null) {
    console.log(`skipped: ${skip}`);
    return SKIP;
  }
  const [site_dir, ...pairs] = process.argv.slice(2);
  const site = await open_site(site_dir);
  try {
    const {page} = site;
    await menu(page);
    for (let i = 0; i + 1 < pairs.length; i += 2) {
      await enter_amount(page, pairs[i], pairs[i + 1]);
      const shown = await wait_row(page, 2, AFTER);
      process.stdout.write(shown.join("\n") + "\n");
      await page.keyboard.type("1");
      await menu(page);
    }
    return 0;
  } finally {
    await site.close();
  }
}

process.exitCode = await main();
