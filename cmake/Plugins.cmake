# The program's own image plug-ins: one ".spi" module per format family,
# each on a Debian library, written beside the program.
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(LIBWEBP REQUIRED IMPORTED_TARGET libwebp libwebpdemux)
pkg_check_modules(LIBHEIF REQUIRED IMPORTED_TARGET libheif)
pkg_check_modules(LIBTIFF REQUIRED IMPORTED_TARGET libtiff-4)
pkg_check_modules(LIBJXL REQUIRED IMPORTED_TARGET libjxl libjxl_threads)
pkg_check_modules(LIBRAW REQUIRED IMPORTED_TARGET libraw)
find_package(GIF REQUIRED)

set(KUVOLIA_PLUGINS)
function(kuvolia_plugin name)
    add_library(${name} MODULE src/plugins/${name}.cpp src/plugins/PluginKit.h src/plugins/SusiePlugin.h)
    set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".spi"
        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
        CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PRIVATE ${ARGN})
    # Every symbol the plug-in needs must resolve when it is built, not when
    # the worker loads it.
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
    set(KUVOLIA_PLUGINS ${KUVOLIA_PLUGINS} ${name} PARENT_SCOPE)
endfunction()

kuvolia_plugin(kvpng PkgConfig::LIBPNG)
kuvolia_plugin(kvgif GIF::GIF)
kuvolia_plugin(kvwebp PkgConfig::LIBWEBP)
kuvolia_plugin(kvheif PkgConfig::LIBHEIF)
kuvolia_plugin(kvtiff PkgConfig::LIBTIFF)
kuvolia_plugin(kvjxl PkgConfig::LIBJXL)
kuvolia_plugin(kvraw PkgConfig::LIBRAW JPEG::JPEG)
add_custom_target(kuvolia_plugins ALL DEPENDS ${KUVOLIA_PLUGINS} KuvoliaSpiHost)
