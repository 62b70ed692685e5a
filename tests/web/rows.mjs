// Types amounts into the browser edition and prints the screen after each
// result: 25 rows per amount, one per line, trailing blanks trimmed.
// usage: node rows.mjs SITE SCREEN AMOUNT [SCREEN AMOUNT ...]
// (SCREEN: 1 YTL to TL, 2 TL to YTL)
import {open_site, wait_row, wait_rows} from "./browser.mjs";

const AFTER = "ANA MENU ICIN (1) YENI HESAP İÇİN (2) ÇIKIŞ İÇİN (3) e BASINIZ";
const MENU_THREE = "ÇIKIŞ İÇİN    (3)";

const [site_dir, ...pairs] = process.argv.slice(2);
const site = await open_site(site_dir);
try {
  const {page} = site;
  await wait_row(page, 3, MENU_THREE);
  for (let i = 0; i + 1 < pairs.length; i += 2) {
    await page.keyboard.type(pairs[i]);
    await wait_rows(page, (r) => r[1] === "" && r[0].endsWith(":?"));
    await page.keyboard.type(pairs[i + 1]);
    await page.keyboard.press("Enter");
    const shown = await wait_row(page, 2, AFTER);
    process.stdout.write(shown.join("\n") + "\n");
    await page.keyboard.type("1");
    await wait_row(page, 3, MENU_THREE);
  }
} finally {
  await site.close();
}
