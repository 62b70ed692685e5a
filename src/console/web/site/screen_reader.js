// The screen for a screen reader. The drawn rows are kept out of the
// accessibility tree (a row there is runs of text around the cursor), so the
// rows are mirrored as text over the screen (transparent, for touch
// exploration too): the program's Turkish rows marked lang="tr", the
// run-time's English messages lang="en". What the program writes is
// announced row by row through a polite live region, and the screen's input
// is named by what it waits for: at an amount's prompt, the amount's name and
// the line as typed.

import {COLUMNS, ROWS} from "./page_protocol.js";

const KEPT = ROWS;  // announcements kept in the live region

// The run-time's messages that stand on a row of their own: the line input's
// and the reports' (a message, " in module ", the name, " at address " and
// the point), the end pause, and the fatal report's lines.
const ENGLISH_ROWS = [
  /^Redo from start$/,
  /^(Overflow|Type mismatch)$/,
  /^[A-Z][A-Za-z -]* in module .* at address [0-9A-F]{4}:[0-9A-F]{4}$/,
  /^Hit any key to return to system$/,
  /^run-time error R6\d{3}$/,
  /^- [a-z][a-zA-Z0-9 .-]*$/,
];
// The break's text, after the typed text of the line.
const ENGLISH_PART = "*Break*";

// A row's text as [text, language] parts.
export function language_parts(text) {
  if (ENGLISH_ROWS.some((pattern) => pattern.test(text))) return [[text, "en"]];
  const at = text.indexOf(ENGLISH_PART);
  if (at < 0) return [[text, "tr"]];
  const after = text.slice(at + ENGLISH_PART.length);
  return [
    ...(at > 0 ? [[text.slice(0, at), "tr"]] : []),
    [ENGLISH_PART, "en"],
    ...(after ? language_parts(after) : []),
  ];
}

// Fills `element` with the row's text, each part in its language.
function show_parts(element, text) {
  const parts = text === "" ? [] : language_parts(text);
  element.replaceChildren();
  element.removeAttribute("lang");
  if (parts.length === 1) {
    element.lang = parts[0][1];
    element.textContent = text;
    return;
  }
  if (parts.length > 0) element.lang = "tr";
  for (const [part, language] of parts) {
    const span = document.createElement("span");
    span.lang = language;
    span.textContent = part;
    element.append(span);
  }
}

// The input's prompt ends with these characters; what follows on its row is
// the typed line.
const PROMPT_END = "? ";

// The prompt's text and what the line it asks for is called.
function amount_name(prompt) {
  if (prompt.startsWith("YTL ")) return "YTL amount";
  if (prompt.startsWith("TL ")) return "TL amount";
  return "amount";
}

// The reader of `screen` (screen.js's open_screen), drawn in `element`;
// `spoken` is the live region. Returns {typed(text), reset(), ended(),
// fit(box, font_size)}.
export function screen_reader(screen, element, spoken) {
  const mirror = document.createElement("div");
  mirror.className = "mirror";
  mirror.lang = "tr";
  const rows = [];
  for (let i = 0; i < ROWS; ++i) rows.push(mirror.appendChild(document.createElement("div")));
  element.append(mirror);
  const state = screen.state;

  const seen = Array(ROWS).fill("");
  // For a row that begins a typed line, its prompt (up to PROMPT_END): while
  // the row still begins with it, the rest of the row is the line's echo.
  const prompts = Array(ROWS).fill(null);
  // The text cursor's visibility at the last frame: the renderer shows it
  // while the line editor waits for a key.
  let shown_before = false;
  let editor_row = -1;  // the cursor's row at the last frame, when it was shown
  let line_ended = false;  // a key since the last frame ended a line
  let running = true;

  // A scroll moves what was seen with the rows of the scroll region (which
  // the renderer sets around its line feeds), so that only the rows it
  // brings count as changed.
  screen.on_scroll((top, bottom) => {
    const move = (list, blank) => list.splice(top, bottom - top + 1, ...list.slice(top + 1, bottom + 1), blank);
    move(seen, "");
    move(prompts, null);
    if (editor_row >= top && editor_row <= bottom) editor_row = editor_row === top ? -1 : editor_row - 1;
  });

  const label = (text) => screen.input.setAttribute("aria-label", text);

  function announce(text) {
    const line = document.createElement("p");
    show_parts(line, text);
    spoken.append(line);
    while (spoken.childElementCount > KEPT) spoken.firstElementChild.remove();
  }

  // The prompt that begins the row, if the row holds one and does not go on
  // from a full row above.
  // (The rows' text comes with its trailing blanks trimmed.)
  const prompt_of = (now, row) => {
    const text = now[row].padEnd(COLUMNS);
    const end = text.indexOf(PROMPT_END);
    if (end < 0 || (row > 0 && now[row - 1].length === COLUMNS)) return null;
    return text.slice(0, end + PROMPT_END.length);
  };

  // The input's name while the editor waits on `row`: what the prompt asks
  // for and the line as typed so far (from its prompt's row, over full rows).
  function line_name(now, row) {
    let first = row;
    while (prompts[first] === null && first > 0 && now[first - 1].length === COLUMNS) --first;
    if (prompts[first] === null) return "amount";
    let line = now[first].slice(prompts[first].length);
    for (let i = first; i + 1 < ROWS && now[i].length === COLUMNS && prompts[i + 1] === null; ++i) line += now[i + 1];
    line = line.trimEnd();
    const name = amount_name(prompts[first]);
    return line === "" ? name : `${name}: ${line}`;
  }

  // After each frame: the changed rows mirrored, and announced unless they
  // are the line editor's echo of the keys typed into its line. A row that begins a typed
  // line is announced as its prompt alone, once: the typed text after it is
  // the echo, and so is every change while the editor waits (its cursor
  // shown before and after); the program writes there only a break's text.
  // Once a line has ended, the rows below are the program's answer.
  function frame() {
    const cursor_shown = state.cursor_visible;
    const now = [];
    for (let i = 0; i < ROWS; ++i) now.push(state.row_text(i));
    const echo = shown_before && cursor_shown && !line_ended;
    const cursor_row = cursor_shown ? state.row : -1;
    // The editor has begun a line since the last frame (the same prompt on
    // the same row is a new line's then).
    const new_line = cursor_shown && (!shown_before || line_ended);
    for (let i = 0; i < ROWS; ++i) {
      const text = now[i];
      const before = seen[i];
      if (text === before) continue;
      seen[i] = text;
      show_parts(rows[i], text);
      if (text.trim() === "") {
        prompts[i] = null;
        continue;
      }
      if (prompts[i] !== null && text.padEnd(COLUMNS).startsWith(prompts[i]) && !(i === cursor_row && new_line)) {
        if (text.includes(ENGLISH_PART) && !before.includes(ENGLISH_PART)) announce(ENGLISH_PART);
        continue;
      }
      prompts[i] = null;
      if (i === cursor_row || (shown_before && i === editor_row)) {
        // The editor's row: a new line's prompt, without what was typed
        // ahead, once the prompt is whole.
        prompts[i] = prompt_of(now, i);
        if (prompts[i] !== null) announce(prompts[i].trimEnd());
        continue;
      }
      if (echo) continue;
      // A prompt and the line typed ahead into it, drawn in one frame with
      // what came after (the cursor gone on): the prompt alone, as above.
      prompts[i] = prompt_of(now, i);
      announce(prompts[i] !== null ? prompts[i].trimEnd() : text);
    }
    // A prompt drawn before the cursor showed on its row.
    if (cursor_row >= 0 && prompts[cursor_row] === null) prompts[cursor_row] = prompt_of(now, cursor_row);
    shown_before = cursor_shown;
    editor_row = cursor_row;
    line_ended = false;
    if (!running) return;
    if (cursor_shown) label(line_name(now, cursor_row));
    else if (state.column > 0) label("any key");  // the end pause, after its text
    else label("menu key 1, 2 or 3");
  }
  screen.on_frame(frame);

  return {
    typed(text) {
      if (/[\r\n]/.test(text)) line_ended = true;
    },
    // A new run on the reset screen: the last run's announcements go.
    reset() {
      seen.fill("");
      prompts.fill(null);
      for (const row of rows) show_parts(row, "");
      spoken.replaceChildren();
      shown_before = false;
      editor_row = -1;
      running = true;
    },
    ended() {
      running = false;
      label("screen, the program has ended");
    },
    // The mirror over the drawn screen, row for row.
    fit(box, font_size) {
      mirror.style.width = `${box.width}px`;
      mirror.style.height = `${box.height}px`;
      mirror.style.fontSize = `${font_size}px`;
      mirror.style.lineHeight = `${box.height / ROWS}px`;
    },
  };
}
