# The plug-in tests: picture files of every format written by the formats'
# own encoders, and plug-ins that misbehave, built into a folder of their own.
pkg_check_modules(TEST_LIBWEBP REQUIRED IMPORTED_TARGET libwebp libwebpmux)
target_sources(test_plugins PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/plugins/FormatFixtures.cpp)
target_link_libraries(test_plugins PRIVATE PkgConfig::TEST_LIBWEBP PkgConfig::LIBHEIF PkgConfig::LIBTIFF GIF::GIF
    PkgConfig::LIBJXL)
set(BAD_PLUGIN_DIR ${CMAKE_CURRENT_BINARY_DIR}/bad-spi)
set(BAD_PLUGINS)
foreach(name tricks no_picture archive crash_on_info)
    add_library(spi_${name} MODULE plugins/spi/${name}.cpp)
    set_target_properties(spi_${name} PROPERTIES PREFIX "" OUTPUT_NAME ${name} SUFFIX ".spi"
        LIBRARY_OUTPUT_DIRECTORY ${BAD_PLUGIN_DIR})
    target_include_directories(spi_${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
    list(APPEND BAD_PLUGINS spi_${name})
endforeach()
add_dependencies(test_plugins ${BAD_PLUGINS} kuvolia_plugins)
target_compile_definitions(test_plugins PRIVATE KUVOLIA_BUILD_DIR="${CMAKE_BINARY_DIR}"
    BAD_PLUGIN_DIR="${BAD_PLUGIN_DIR}")
