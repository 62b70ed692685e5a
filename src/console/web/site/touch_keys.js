// The on-screen keys, for a device whose primary pointer is coarse (the page's
// style shows them only there): each sends the bytes the page's terminal
// sends for the physical key, so the program cannot tell them apart. A
// special key's bytes are its row's in the special keys' table (key_bytes.js).

import {KEY_BYTES} from "./key_bytes.js";

// [label, bytes]: the label is the button's whole text (in the page, in this
// order), so its accessible name.
export const TOUCH_KEYS = [
  ["1", "1"], ["2", "2"], ["3", "3"], ["4", "4"], ["5", "5"], ["6", "6"], ["7", "7"],
  ["8", "8"], ["9", "9"], ["0", "0"], [".", "."], ["-", "-"], ["E", "E"], ["D", "D"],
  ["Enter", "\r"], ["Backspace", "\x7f"], ["Esc", "\x1b"], ["Ins", KEY_BYTES.Ins],
  ["Left", KEY_BYTES.Left], ["Right", KEY_BYTES.Right], ["Home", KEY_BYTES.Home],
  ["End", KEY_BYTES.End], ["Tab", "\t"], ["Ctrl-C", "\x03"], ["Ctrl-T", "\x14"],
];

// Gives the panel's buttons (the page's own, so that they take their place
// with its first frame) their actions: each of the keys calls send(bytes),
// and "System keyboard" opens the system keyboard (open_keyboard()) for
// every other character. A tap never moves the focus: an open system
// keyboard stays open.
export function touch_keys(panel, send, open_keyboard) {
  const bytes_of = new Map(TOUCH_KEYS);
  for (const button of panel.querySelectorAll("button")) {
    const label = button.textContent;
    const action = label === "System keyboard" ? open_keyboard : () => send(bytes_of.get(label));
    if (!bytes_of.has(label) && label !== "System keyboard") console.error(`no key for the button ${label}`);
    button.addEventListener("mousedown", (event) => event.preventDefault());
    button.addEventListener("click", action);
  }
}
