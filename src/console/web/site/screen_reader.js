// The screen for a screen reader. xterm.js keeps its rows out of the
// accessibility tree, so the rows are mirrored as text over the screen
// (transparent, for touch exploration too): the program's Turkish rows marked
// lang="tr", the run-time's English messages lang="en". What the program
// writes is announced row by row through a polite live region, and the
// terminal's input is labelled with what to type.

const ROWS = 25;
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

// The reader of `terminal`, whose screen is drawn in `screen`; `spoken` is
// the live region. Returns {typed(text), reset(), ended(), fit(box, font_size)}.
export function screen_reader(terminal, screen, spoken) {
  const mirror = document.createElement("div");
  mirror.className = "mirror";
  mirror.lang = "tr";
  const rows = [];
  for (let i = 0; i < ROWS; ++i) rows.push(mirror.appendChild(document.createElement("div")));
  screen.append(mirror);

  let seen = Array(ROWS).fill("");
  // The text cursor's visibility, from the renderer's DECTCEM: shown while
  // the line editor waits for a key.
  let cursor_shown = true;
  let shown_before = true;
  let editor_row = -1;  // the cursor's row at the last frame, when it was shown
  let line_ended = false;  // a key since the last frame ended a line
  let running = true;

  const watch = (final, shown) =>
    terminal.parser.registerCsiHandler({prefix: "?", final}, (params) => {
      if (params.includes(25)) cursor_shown = shown;
      return false;  // xterm.js acts on it too
    });
  watch("h", true);
  watch("l", false);

  const label = (text) => terminal.textarea?.setAttribute("aria-label", text);

  function announce(text) {
    const line = document.createElement("p");
    show_parts(line, text);
    spoken.append(line);
    while (spoken.childElementCount > KEPT) spoken.firstElementChild.remove();
  }

  // After each frame: the changed rows mirrored, and announced unless they
  // are the line editor's echo of the keys typed into its line. While the
  // editor waits (its cursor shown before and after) every change is echo;
  // once a line has ended, its row's last change was (the editor writes
  // nothing there on Enter) and the rows below are the program's answer.
  function frame() {
    const buffer = terminal.buffer.active;
    const echo = shown_before && cursor_shown && !line_ended;
    const echo_row = shown_before && line_ended ? editor_row : -1;
    for (let i = 0; i < ROWS; ++i) {
      const text = buffer.getLine(buffer.viewportY + i)?.translateToString(true) ?? "";
      if (text === seen[i]) continue;
      seen[i] = text;
      show_parts(rows[i], text);
      if (!echo && i !== echo_row && text.trim() !== "") announce(text);
    }
    shown_before = cursor_shown;
    editor_row = cursor_shown ? buffer.cursorY : -1;
    line_ended = false;
    if (!running) return;
    if (cursor_shown) label("amount");
    else if (buffer.cursorX > 0) label("any key");  // the end pause, after its text
    else label("menu key 1, 2 or 3");
  }
  terminal.onRender(frame);

  return {
    typed(text) {
      if (/[\r\n]/.test(text)) line_ended = true;
    },
    // A new run on the reset terminal.
    reset() {
      seen = Array(ROWS).fill("");
      for (const row of rows) show_parts(row, "");
      cursor_shown = shown_before = true;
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
