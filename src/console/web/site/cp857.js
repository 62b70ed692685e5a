// Text as code page 857 bytes, the way the program takes typed text: ASCII
// stays, other characters become their code page byte or are left out.

const HIGH_HALF =
  "ÇüéâäàåçêëèïîıÄÅÉæÆôöòûùİÖÜø£ØŞşáíóúñÑĞğ¿®¬½¼¡«»░▒▓│┤ÁÂÀ©╣║╗╝¢¥┐" +
  "└┴┬├─┼ãÃ╚╔╩╦╠═╬¤ºªÊËÈ\uFFFDÍÎÏ┘┌█▄¦Ì▀ÓßÔÒõÕµ\uFFFD×ÚÛÙìÿ¯´\u00AD±\uFFFD¾¶§÷¸°¨·¹³²■\u00A0";

const BYTE_OF = new Map();
[...HIGH_HALF].forEach((character, index) => {
  if (character !== "\uFFFD") BYTE_OF.set(character.codePointAt(0), 0x80 + index);
});

export function to_cp857(text) {
  const bytes = [];
  for (const character of text) {
    const point = character.codePointAt(0);
    if (point >= 1 && point < 0x80) bytes.push(point);
    else if (BYTE_OF.has(point)) bytes.push(BYTE_OF.get(point));
  }
  return new Uint8Array(bytes);
}
