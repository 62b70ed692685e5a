// The on-screen keys, for a device whose primary pointer is coarse (the page's
// style shows them only there): each sends the bytes the page's terminal
// sends for the physical key, so the program cannot tell them apart. A
// special key's bytes are its row's in the special keys' table (key_bytes.js).

import {KEY_BYTES} from "./key_bytes.js";

// [label, bytes]: the label is the button's whole text, so its accessible name.
export const TOUCH_KEYS = [
  ["1", "1"], ["2", "2"], ["3", "3"], ["4", "4"], ["5", "5"], ["6", "6"], ["7", "7"],
  ["8", "8"], ["9", "9"], ["0", "0"], [".", "."], ["-", "-"], ["E", "E"], ["D", "D"],
  ["Enter", "\r"], ["Backspace", "\x7f"], ["Esc", "\x1b"], ["Ins", KEY_BYTES.Ins],
  ["Left", KEY_BYTES.Left], ["Right", KEY_BYTES.Right], ["Home", KEY_BYTES.Home],
  ["End", KEY_BYTES.End], ["Tab", "\t"], ["Ctrl-C", "\x03"], ["Ctrl-T", "\x14"],
];

// Fills `panel` with the keys, each calling send(bytes), and the button that
// opens the system keyboard (open_keyboard()) for every other character.
// A tap never moves the focus: an open system keyboard stays open.
export function touch_keys(panel, send, open_keyboard) {
  const add = (label, action) => {
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = label;
    button.addEventListener("mousedown", (event) => event.preventDefault());
    button.addEventListener("click", action);
    panel.append(button);
    return button;
  };
  for (const [label, bytes] of TOUCH_KEYS) {
    const key = add(label, () => send(bytes));
    if (label === "Backspace") key.className = "double";
  }
  add("System keyboard", open_keyboard).className = "wide";
}
