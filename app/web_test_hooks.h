// What the browser test reads from and asks of the phone build: only the test build of the page
// exports it. The shipped page has none of it.
#pragma once

namespace vexa::frontend {
class WebPage;
}

namespace vexa::app {

#ifdef VEXA_WEB_TEST_HOOKS
// Exports the page's state to the test and applies the page address's test options.
void InstallWebTestHooks(frontend::WebPage& page);
#else
inline void InstallWebTestHooks(frontend::WebPage&) {}
#endif

}  // namespace vexa::app
