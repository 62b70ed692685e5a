// The keyboard of the page's screen: each key sends the bytes a terminal
// (xterm, whose keys the key decoder reads) sends for it. A special key is
// its row's sequence in the special keys' table (key_bytes.js), with a
// modifier parameter when Shift, Alt, Ctrl or Meta is held (ESC [ 1 ; m X,
// ESC [ N ; m ~, m being 1 plus 1 for Shift, 2 Alt, 4 Ctrl, 8 Meta);
// Backspace is DEL, Enter CR, Ctrl+letter its control byte, Alt+key ESC and
// the key. Text (letters of any layout, dead keys, an input method's
// compositions, a phone keyboard's words) comes through the text field's
// input events as UTF-8, and a paste as one chunk with its line breaks as CR.

import {KEY_BYTES} from "./key_bytes.js";

const ESC = "\x1b";
const DEL = "\x7f";

// The special keys by their key codes (KeyboardEvent.keyCode).
const SPECIAL = new Map([
  [33, "PgUp"], [34, "PgDn"], [35, "End"], [36, "Home"], [37, "Left"], [38, "Up"], [39, "Right"],
  [40, "Down"], [45, "Ins"], [46, "Del"],
  ...Array.from({length: 12}, (_, i) => [112 + i, `F${i + 1}`]),
]);

// Alt with a digit or a punctuation key: ESC and the key's character without
// and with Shift (on a US layout).
const ALT_CHARACTERS = new Map([
  [48, "0)"], [49, "1!"], [50, "2@"], [51, "3#"], [52, "4$"], [53, "5%"], [54, "6^"], [55, "7&"],
  [56, "8*"], [57, "9("], [186, ";:"], [187, "=+"], [188, ",<"], [189, "-_"], [190, ".>"], [191, "/?"],
  [192, "`~"], [219, "[{"], [220, "\\|"], [221, "]}"], [222, "'\""],
]);

// A special key's sequence with the modifier parameter m.
function modified(sequence, m) {
  if (sequence.endsWith("~")) return `${sequence.slice(0, -1)};${m}~`;
  return `${ESC}[1;${m}${sequence.at(-1)}`;
}

// The bytes (a string of UTF-16 units, sent as UTF-8) that the key of a
// keydown event sends, or null when it sends none here: text is left to the
// input events, and so is a third-level shift's character (AltGr, or Ctrl+Alt
// on Windows). On a Mac (`system.mac`) Option types characters: it is no Alt.
export function key_sequence(event, system = {}) {
  const {keyCode, shiftKey: shift, altKey: alt, ctrlKey: ctrl, metaKey: meta} = event;
  const m = 1 + (shift ? 1 : 0) + (alt ? 2 : 0) + (ctrl ? 4 : 0) + (meta ? 8 : 0);
  switch (keyCode) {
    case 8:
      return (alt ? ESC : "") + (ctrl ? "\b" : DEL);
    case 9:
      return shift ? KEY_BYTES["Shift+Tab"] : "\t";
    case 13:
      return alt ? ESC + "\r" : "\r";
    case 27:
      return alt ? ESC + ESC : ESC;
    case 45:
      return shift || ctrl ? null : KEY_BYTES.Ins;
    case 33:
    case 34: {
      const sequence = KEY_BYTES[SPECIAL.get(keyCode)];
      if (shift) return null;  // the page's own scrolling, as in xterm
      return ctrl ? modified(sequence, m) : sequence;
    }
  }
  if (SPECIAL.has(keyCode)) {
    if (meta && keyCode >= 37 && keyCode <= 40) return null;
    const sequence = KEY_BYTES[SPECIAL.get(keyCode)];
    return m > 1 ? modified(sequence, m) : sequence;
  }
  const third_level = system.windows && ((ctrl && alt && !meta) || event.getModifierState?.("AltGraph"));
  if (third_level && keyCode > 47) return null;
  if (ctrl && !shift && !alt && !meta) {
    if (keyCode >= 65 && keyCode <= 90) return String.fromCharCode(keyCode - 64);
    if (keyCode === 32) return "\0";
    if (keyCode >= 51 && keyCode <= 55) return String.fromCharCode(keyCode - 51 + 27);
    if (keyCode === 56) return DEL;
    if (keyCode === 219) return ESC;
    if (keyCode === 220) return "\x1c";
    if (keyCode === 221) return "\x1d";
    return null;
  }
  if (alt && !meta && !system.mac) {
    const characters = ALT_CHARACTERS.get(keyCode);
    if (characters !== undefined) return ESC + characters[shift ? 1 : 0];
    if (keyCode >= 65 && keyCode <= 90) {
      if (ctrl) return ESC + String.fromCharCode(keyCode - 64);
      const letter = String.fromCharCode(keyCode + 32);
      return ESC + (shift ? letter.toUpperCase() : letter);
    }
    if (keyCode === 32) return ESC + (ctrl ? "\0" : " ");
    if (event.key === "Dead" && event.code?.startsWith("Key")) {
      const letter = event.code.slice(3, 4);
      return ESC + (shift ? letter : letter.toLowerCase());
    }
    return null;
  }
  if (ctrl && event.key === "_") return "\x1f";
  if (ctrl && event.key === "@") return "\0";
  return null;
}

// Pasted text as typed: each line break (CR LF or LF) a CR.
export const pasted = (text) => text.replace(/\r?\n/g, "\r");

// The text field `input` as the screen's keyboard: send(text) for each key,
// text and paste. keep(event) false leaves a keydown to the page (it acts on
// the key itself, or lets the browser).
// `system` as for key_sequence.
export function attach_keyboard(input, send, keep, system = {}) {
  const take_text = () => {
    const text = input.value;
    input.value = "";
    if (text !== "") send(pasted(text));
  };
  input.addEventListener("keydown", (event) => {
    if (!keep(event)) return;
    if (event.isComposing || event.keyCode === 229) return;  // an input method's
    const sequence = key_sequence(event, system);
    if (sequence === null) return;
    event.preventDefault();
    send(sequence);
  });
  // Typed text is sent before it reaches the field, which so keeps no
  // history of it; a phone keyboard's Enter and Backspace may come as edits
  // alone. What does reach the field (a composition, a replaced word) is
  // taken out of it.
  input.addEventListener("beforeinput", (event) => {
    if (event.isComposing) return;
    const sequence =
      event.inputType === "insertText"
        ? pasted(event.data ?? "")
        : {insertLineBreak: "\r", insertParagraph: "\r", deleteContentBackward: DEL}[event.inputType];
    if (!sequence) return;
    event.preventDefault();
    send(sequence);
  });
  input.addEventListener("input", (event) => {
    if (!event.isComposing) take_text();
  });
  input.addEventListener("compositionend", take_text);
  input.addEventListener("paste", (event) => {
    event.preventDefault();
    const text = event.clipboardData?.getData("text/plain") ?? "";
    if (text !== "") send(pasted(text));
  });
}
