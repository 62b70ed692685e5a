// Asyncify glue: an import may answer with a promise. The module (run through
// wasm-opt --asyncify) then unwinds its stack into a buffer of its own and
// returns to us; once the promise settles it is rewound to the same call,
// which now returns the promise's value. The main thread is never blocked.

const STATE_UNWINDING = 1;
const STATE_REWINDING = 2;

// async_imports: {name: function} whose functions return a value or a promise.
export function asyncify(async_imports) {
  let exports = null;
  let data = 0;
  let end = 0;  // of the buffer, asked of the module at its first unwind
  let pending = null;
  let answer = 0;

  const wrap = (implementation) => (...args) => {
    if (exports.asyncify_get_state() === STATE_REWINDING) {
      exports.asyncify_stop_rewind();
      return answer;
    }
    const value = implementation(...args);
    if (!(value instanceof Promise)) return value;
    pending = value;
    const view = new DataView(exports.memory.buffer);
    view.setUint32(data, data + 8, true);  // where the saved stack grows from
    if (end === 0) end = data + exports.lira_asyncify_size();
    view.setUint32(data + 4, end, true);
    exports.asyncify_start_unwind(data);
    return 0;  // not seen: the module unwinds
  };

  const imports = {};
  for (const [name, implementation] of Object.entries(async_imports)) {
    imports[name] = wrap(implementation);
  }

  // Calls the export `entry` and resolves when it has returned for good.
  async function run(instance, entry) {
    exports = instance.exports;
    data = exports.lira_asyncify_data();
    exports[entry]();
    while (exports.asyncify_get_state() === STATE_UNWINDING) {
      exports.asyncify_stop_unwind();
      answer = await pending;
      pending = null;
      exports.asyncify_start_rewind(data);
      exports[entry]();
    }
  }

  return {imports, run};
}
