// One run of the program: a fresh instance of the module, its keyboard queue
// and its two imports in module "lira".
//
//   wait_input(timeout_ms) -> 1 when input bytes wait, 0 when timeout_ms
//     passed first (-1: no time-out). Suspends the module until then.
//   read_input(pointer, capacity) -> how many waiting bytes it copied to
//     memory at pointer (at most capacity); never waits.

import {asyncify} from "./asyncify.js";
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
// Returns {give_input(bytes), finished}: finished resolves to {status} after
// proc_exit or the end of _start, or {trap: error} when the module failed.
export function start_run(module, options) {
  let queue = new Uint8Array(0);
  let waiter = null;  // {resolve, timer} while the module waits for input
  let instance = null;

  const wake = (value) => {
    if (waiter === null) return;
    clearTimeout(waiter.timer);
    const {resolve} = waiter;
    waiter = null;
    resolve(value);
  };

  const lira = {
    wait_input(timeout_ms) {
      if (queue.length > 0) return 1;
      if (timeout_ms === 0) return 0;
      return new Promise((resolve) => {
        waiter = {resolve, timer: undefined};
        if (timeout_ms > 0) waiter.timer = setTimeout(() => wake(0), timeout_ms);
      });
    },
    read_input(pointer, capacity) {
      const count = Math.min(capacity, queue.length);
      new Uint8Array(instance.exports.memory.buffer).set(queue.subarray(0, count), pointer);
      queue = queue.slice(count);
      return count;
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
      await glue.run(instance, "_start");
      return {status: 0};
    } catch (error) {
      if (error instanceof ProgramExit) return {status: error.status};
      return {trap: error};
    }
  })();

  return {
    give_input(bytes) {
      if (bytes.length === 0) return;
      const joined = new Uint8Array(queue.length + bytes.length);
      joined.set(queue);
      joined.set(bytes, queue.length);
      queue = joined;
      wake(1);
    },
    finished,
  };
}
