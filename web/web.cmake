# The browser build: the game's own code, with SDL2, FreeType, libpng and zlib
# built for the browser from Debian's sources (scripts/install_web_deps.sh),
# WebGL through emscripten's emulation of the fixed-function GL the renderer
# speaks, and the screens' blocking loops made resumable with ASYNCIFY so
# that each wait gives the tab its turn.
set(WEB_DEPS ${CMAKE_SOURCE_DIR}/build-web/deps/prefix CACHE PATH "Libraries built for the browser")

# How the batches reach WebGL: "gles2", our own shader program, or "legacy",
# the desktop's fixed-function calls through emscripten's emulation of them.
set(ZANKU_WEB_GL legacy CACHE STRING "The browser build's drawing: gles2 or legacy")
file(GLOB_RECURSE WEB_SOURCES CONFIGURE_DEPENDS
  engine/*.cpp game/*.cpp music/*.cpp settings/*.cpp scores/*.cpp)
if(ZANKU_WEB_GL STREQUAL "gles2")
  list(FILTER WEB_SOURCES EXCLUDE REGEX ".*/gl_fixed_draw\\.cpp$")
  set(WEB_GL_OPTIONS)
else()
  list(FILTER WEB_SOURCES EXCLUDE REGEX ".*/gles2_draw\\.cpp$")
  set(WEB_GL_OPTIONS -sLEGACY_GL_EMULATION=1)
endif()
add_executable(zanku ${WEB_SOURCES})
target_include_directories(zanku PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated ${WEB_DEPS}/include
  ${WEB_DEPS}/include/SDL2 ${WEB_DEPS}/include/freetype2)
# The program ends by throwing through the screens' loops to main.
target_compile_options(zanku PRIVATE -fexceptions)
target_link_libraries(zanku PRIVATE ${WEB_DEPS}/lib/libSDL2.a ${WEB_DEPS}/lib/libfreetype.a
  ${WEB_DEPS}/lib/libpng16.a ${WEB_DEPS}/lib/libz.a)
set(WEB_PAGE ${CMAKE_SOURCE_DIR}/web)
target_link_options(zanku PRIVATE
  -fexceptions
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=262144
  ${WEB_GL_OPTIONS}
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sINVOKE_RUN=0 -sEXIT_RUNTIME=1
  "-sEXPORTED_RUNTIME_METHODS=['callMain','FS']"
  -sENVIRONMENT=web
  # SDL's browser code calls these from its inline scripts.
  # (named in a file: a "$" on the command line would meet the shell)
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${WEB_PAGE}/sdl_library_funcs.json
  --pre-js ${WEB_PAGE}/store.js
  --preload-file ${CMAKE_SOURCE_DIR}/Files@/Files
  # A developer's own player files never go into the package.
  "--exclude-file=*/Debug.txt" "--exclude-file=*/Setup.ini" "--exclude-file=*/scores.dat*"
  "--exclude-file=*.lock" "--exclude-file=*.tmp" "--exclude-file=*Screenshot_*.png")
set_target_properties(zanku PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
  LINK_DEPENDS "${WEB_PAGE}/store.js")
# The page around the canvas is ours, not emscripten's.
foreach(page_file index.html page.js page.css)
  configure_file(${WEB_PAGE}/${page_file} ${CMAKE_BINARY_DIR}/${page_file} COPYONLY)
endforeach()
