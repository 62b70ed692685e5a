// The WASI calls the program makes, for one run in the page: standard output
// and error, the environment and the exit. There are no files; any other
// call the module imports answers "not supported" (run.js).

const ERRNO_SUCCESS = 0;
const ERRNO_BADF = 8;
const ERRNO_SPIPE = 70;

// Thrown by proc_exit to leave the module; caught by the run.
export class ProgramExit {
  constructor(status) {
    this.status = status;
  }
}

// environment: "NAME=value" entries, each a Uint8Array without its zero.
// output(fd, bytes) receives what fd 1 and fd 2 are given.
export function wasi_imports(memory_of, environment, output) {
  const view = () => new DataView(memory_of().buffer);
  const bytes = () => new Uint8Array(memory_of().buffer);

  const sizes = (list, count_at, size_at) => {
    const size = list.reduce((sum, entry) => sum + entry.length + 1, 0);
    view().setUint32(count_at, list.length, true);
    view().setUint32(size_at, size, true);
    return ERRNO_SUCCESS;
  };
  const copy_list = (list, pointers_at, text_at) => {
    const memory = bytes();
    list.forEach((entry, index) => {
      view().setUint32(pointers_at + 4 * index, text_at, true);
      memory.set(entry, text_at);
      memory[text_at + entry.length] = 0;
      text_at += entry.length + 1;
    });
    return ERRNO_SUCCESS;
  };

  const imports = {
    environ_sizes_get: (count_at, size_at) => sizes(environment, count_at, size_at),
    environ_get: (pointers_at, text_at) => copy_list(environment, pointers_at, text_at),

    fd_write: (fd, iovs, iovs_count, written_at) => {
      if (fd !== 1 && fd !== 2) return ERRNO_BADF;
      let written = 0;
      for (let i = 0; i < iovs_count; ++i) {
        const base = view().getUint32(iovs + 8 * i, true);
        const length = view().getUint32(iovs + 8 * i + 4, true);
        output(fd, bytes().slice(base, base + length));
        written += length;
      }
      view().setUint32(written_at, written, true);
      return ERRNO_SUCCESS;
    },
    fd_close: (fd) => (fd > 2 ? ERRNO_BADF : ERRNO_SUCCESS),
    fd_seek: (fd) => (fd > 2 ? ERRNO_BADF : ERRNO_SPIPE),
    proc_exit: (status) => {
      throw new ProgramExit(status);
    },
  };
  return imports;
}
