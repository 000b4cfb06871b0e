# The editor's layers, each a static library of its folder that links only
# the layers below it:
#
#   app               start-up, the main loop, the command line
#   ui                the commands, menus and dialogs
#   editing           the tools, the selection, the transforms
#   screen            what the window shows
#   document          the avatar, its files and pictures, its history
#   platform, state   the system below; what every layer shares
#
# A call that runs back up is found by each layer's check, a program made of
# all the layer's own objects and linked against the layers below it alone:
# the symbol it needs is missing there, and the build stops.
#
# Set before zarvo_add_layers(): ZARVO_TOP (the repository's folder),
# ZARVO_PLATFORM_DIR (posix or windows), ZARVO_PNG_CODEC (libspng or none),
# ZARVO_BASE_LIBS (Allegro and the system's libraries),
# ZARVO_PLATFORM_INCLUDES, SPNG_LIB and SPNG_INCLUDE_DIR, and
# ZARVO_LAYER_CHECKS to build the checks.

# zarvo_layer(NAME [BELOW layer...] [LIBS library...] SOURCES glob...)
function(zarvo_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "BELOW;LIBS;SOURCES")
  file(GLOB sources CONFIGURE_DEPENDS ${layer_SOURCES})
  # The entry point stays out, so that tests link the rest.
  list(REMOVE_ITEM sources ${ZARVO_TOP}/app/main.cpp)
  list(TRANSFORM layer_BELOW PREPEND zarvo_)
  add_library(zarvo_${name} STATIC ${sources})
  target_include_directories(zarvo_${name} PUBLIC ${ZARVO_TOP})
  target_compile_options(zarvo_${name} PRIVATE -Wshadow)
  target_link_libraries(zarvo_${name} PUBLIC ${layer_BELOW} ${layer_LIBS})
  if(ZARVO_LAYER_CHECKS)
    set(check_main ${CMAKE_BINARY_DIR}/layer_check.cpp)
    if(NOT EXISTS ${check_main})
      file(WRITE ${check_main} "int main() { return 0; }\n")
    endif()
    add_executable(zarvo_${name}_layer_check ${check_main} $<TARGET_OBJECTS:zarvo_${name}>)
    target_link_libraries(zarvo_${name}_layer_check PRIVATE ${layer_BELOW} ${layer_LIBS})
  endif()
endfunction()

# The layers from the bottom up to top (document or app).
function(zarvo_add_layers top)
  zarvo_layer(platform LIBS ${ZARVO_BASE_LIBS}
    SOURCES ${ZARVO_TOP}/platform/*.cpp ${ZARVO_TOP}/platform/${ZARVO_PLATFORM_DIR}/*.cpp)
  target_include_directories(zarvo_platform PRIVATE ${ZARVO_PLATFORM_INCLUDES})
  zarvo_layer(state LIBS ${ZARVO_BASE_LIBS} SOURCES ${ZARVO_TOP}/state/*.cpp)
  zarvo_layer(document BELOW platform state LIBS ${SPNG_LIB}
    SOURCES ${ZARVO_TOP}/document/*.cpp ${ZARVO_TOP}/document/picture_codecs/*.cpp
      ${ZARVO_TOP}/document/picture_codecs/png/${ZARVO_PNG_CODEC}.cpp
      ${ZARVO_TOP}/document/picture_codecs/png/${ZARVO_PNG_CODEC}_write.cpp)
  if(SPNG_INCLUDE_DIR)
    target_include_directories(zarvo_document PRIVATE ${SPNG_INCLUDE_DIR})
  endif()
  if(top STREQUAL "document")
    return()
  endif()
  zarvo_layer(screen BELOW document SOURCES ${ZARVO_TOP}/screen/*.cpp)
  zarvo_layer(editing BELOW screen SOURCES ${ZARVO_TOP}/editing/*.cpp)
  zarvo_layer(ui BELOW editing SOURCES ${ZARVO_TOP}/ui/*.cpp)
  zarvo_layer(app BELOW ui SOURCES ${ZARVO_TOP}/app/*.cpp)
  target_compile_definitions(zarvo_ui PRIVATE ZARVO_VERSION="${PROJECT_VERSION}")
  target_compile_definitions(zarvo_app PRIVATE ZARVO_VERSION="${PROJECT_VERSION}")
endfunction()
