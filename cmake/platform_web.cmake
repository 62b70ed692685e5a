# The browser platform (the web preset's wasm32-wasi toolchain): the same core
# with the page's front end; its start-up room src/lifecycle/startup/web/
# builds the module, and the site is made around it. Its tests run in the
# native build (tests/web/).
set(LIRA_PLATFORM_FRONT_ENDS console/redirected console/terminal/sequences console/web)

macro(lira_platform_outputs)
  lira_web_module(lira)
endmacro()
