# The phone build's libraries: SDL2, FreeType and SDL2_ttf built from Debian's source packages for
# the browser by scripts/web into VEXA_WEB_DEPS (lib/ and include/, where the header-only JSON and
# image libraries are linked in from the system), and WebGL 2 and the browser's fetch from Emscripten.
set(VEXA_WEB_DEPS "${CMAKE_BINARY_DIR}/deps" CACHE PATH "Libraries built for the browser")
if(NOT EXISTS "${VEXA_WEB_DEPS}/lib/libSDL2.a" OR NOT EXISTS "${VEXA_WEB_DEPS}/lib/libfreetype.a")
  message(FATAL_ERROR "the browser's libraries are not in ${VEXA_WEB_DEPS}: build with scripts/web")
endif()

# The toolchain's standard library (libc++ 13) lacks a few C++20 pieces the game uses: this folder
# adds them (coroutines from std::experimental, std::bit_cast, floating-point from_chars/to_chars).
add_compile_options(-isystem "${CMAKE_SOURCE_DIR}/frontend/web/compat")
# The compiler takes the coroutine types it finds through std for the experimental ones they are
# and says so at every coroutine; that is this folder's very purpose.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# The game throws and catches (a damaged document, a refused file): the browser's own exceptions.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# Single-threaded in the browser: threads would need cross-origin isolation of every page.
add_library(Threads::Threads INTERFACE IMPORTED)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${VEXA_WEB_DEPS}/include")

add_library(vexa_web_libraries INTERFACE)
target_include_directories(vexa_web_libraries INTERFACE
  "${VEXA_WEB_DEPS}/include/SDL2" "${VEXA_WEB_DEPS}/include/freetype2" "${VEXA_WEB_DEPS}/include/stb"
  "${VEXA_WEB_DEPS}/include")
target_link_libraries(vexa_web_libraries INTERFACE
  "${VEXA_WEB_DEPS}/lib/libSDL2.a" "${VEXA_WEB_DEPS}/lib/libfreetype.a")
target_link_options(vexa_web_libraries INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
