# The browser build (scripts/web runs it with emcmake): SDL2, Bullet and
# FreeType come built for the browser from DRAWFIGHT_WEB_DEPS, and the
# header-only libraries from DRAWFIGHT_WEB_DEPS/headers, a folder of links to
# the system's copies (the system's include folder itself would pull the
# desktop's C library headers into the build).
set(DRAWFIGHT_WEB_DEPS "" CACHE PATH "Prefix of the libraries built for the browser (scripts/web)")
if(NOT DRAWFIGHT_WEB_DEPS)
  message(FATAL_ERROR "The browser build needs -DDRAWFIGHT_WEB_DEPS=<prefix>; build it with scripts/web")
endif()
set(web_lib ${DRAWFIGHT_WEB_DEPS}/lib)
set(web_include ${DRAWFIGHT_WEB_DEPS}/include)

function(drawfight_web_target name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
                                           INTERFACE_LINK_LIBRARIES "${ARG_LIBS}"
                                           INTERFACE_LINK_OPTIONS "${ARG_OPTIONS}")
endfunction()

drawfight_web_target(nlohmann_json::nlohmann_json INCLUDES ${DRAWFIGHT_WEB_DEPS}/headers)
drawfight_web_target(glm::glm INCLUDES ${DRAWFIGHT_WEB_DEPS}/headers)
drawfight_web_target(CLI11::CLI11 INCLUDES ${DRAWFIGHT_WEB_DEPS}/headers)
drawfight_web_target(PkgConfig::STB INCLUDES ${DRAWFIGHT_WEB_DEPS}/headers/stb)
drawfight_web_target(SDL2::SDL2 INCLUDES ${web_include} LIBS ${web_lib}/libSDL2.a)
drawfight_web_target(PkgConfig::BULLET INCLUDES ${web_include}/bullet
                     LIBS "${web_lib}/libBulletDynamics.a;${web_lib}/libBulletCollision.a;${web_lib}/libLinearMath.a")
drawfight_web_target(Freetype::Freetype INCLUDES ${web_include}/freetype2 LIBS ${web_lib}/libfreetype.a)
drawfight_web_target(PkgConfig::GLES
                     OPTIONS "-sUSE_WEBGL2=1;-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2;-sFULL_ES3=1")

# No threads in the page: background file work runs on the frame loop.
set(DRAWFIGHT_THREADS OFF CACHE BOOL "" FORCE)

# Content is packed into the page's file system at /assets.
set(DRAWFIGHT_ASSETS_DIR "/assets")
