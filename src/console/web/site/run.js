// One run of the program: a fresh instance of the module, its keyboard queue
// and its two imports in module "lira".
//
//   wait_input() suspends the module until key bytes wait.
//   read_input(pointer, capacity) -> how many bytes of the first waiting
//     chunk it copied to memory at pointer (at most capacity), plus
//     ENDS_CHUNK when they were the chunk's last; never waits.
//
// A chunk is what the terminal sent for one key, or one paste: a sequence
// never spans two chunks. A page key (a key the terminal has no bytes for)
// is a chunk of one byte naming it, answered with PAGE_KEY set too. The
// values are the module's own, from page_protocol.js.

import {asyncify} from "./asyncify.js";
import {ENDS_CHUNK, PAGE_KEY} from "./page_protocol.js";
import {ProgramExit, wasi_imports} from "./wasi_host.js";

const ERRNO_NOSYS = 52;

// A WASI call this host does not offer answers "not supported".
function with_missing_calls(module, imports) {
  for (const wanted of WebAssembly.Module.imports(module)) {
    if (wanted.module === "wasi_snapshot_preview1" && !(wanted.name in imports)) {
      imports[wanted.name] = () => ERRNO_NOSYS;
    }
  }
  return imports;
}

// options: environment (Uint8Array entries), write_screen(bytes), write_error(bytes).
// Returns {give_input(bytes), give_page_key(key), finished}: finished resolves to {status} after
// proc_exit (or the end of lira_run), or {trap: error} when the module failed.
export function start_run(module, options) {
  const chunks = [];
  let offset = 0;  // bytes of chunks[0] already read
  let waiter = null;  // resolves wait_input's promise while the module waits
  let instance = null;

  const lira = {
    wait_input() {
      if (chunks.length > 0) return undefined;
      return new Promise((resolve) => (waiter = resolve));
    },
    read_input(pointer, capacity) {
      if (chunks.length === 0) return 0;
      const {bytes: chunk, flags} = chunks[0];
      const count = Math.min(capacity, chunk.length - offset);
      new Uint8Array(instance.exports.memory.buffer).set(chunk.subarray(offset, offset + count), pointer);
      offset += count;
      if (offset < chunk.length) return count;
      chunks.shift();
      offset = 0;
      return count | ENDS_CHUNK | flags;
    },
  };

  const glue = asyncify(lira);
  const wasi = with_missing_calls(module, wasi_imports(() => instance.exports.memory, options.environment, (fd, bytes) =>
    fd === 1 ? options.write_screen(bytes) : options.write_error(bytes),
  ));

  const finished = (async () => {
    try {
      instance = await WebAssembly.instantiate(module, {
        wasi_snapshot_preview1: wasi,
        lira: glue.imports,
      });
      instance.exports._initialize();
      await glue.run(instance, "lira_run");
      return {status: 0};
    } catch (error) {
      if (error instanceof ProgramExit) return {status: error.status};
      return {trap: error};
    }
  })();

  const give = (bytes, flags) => {
    chunks.push({bytes, flags});
    if (waiter === null) return;
    const resolve = waiter;
    waiter = null;
    resolve();
  };

  return {
    give_input(bytes) {
      if (bytes.length > 0) give(bytes, 0);
    },
    give_page_key(key) {
      give(new Uint8Array([key]), PAGE_KEY);
    },
    finished,
  };
}
