# The plug-in and its shared-code library. Every format, the tools and the tests
# link the same shared code, so what is tested is what the host loads.

if(ZUV_BUILD_PLUGIN AND WIN32)
    # LV2 stays a Linux format (its helper runs on the build machine, which a
    # cross build cannot do).
    set(ZUV_FORMATS VST3)
elseif(ZUV_BUILD_PLUGIN)
    set(ZUV_FORMATS VST3 LV2)
else()
    # JUCE wants at least one format; without the plug-in it is left out of
    # the default build (sanitizer builds only need the shared code).
    set(ZUV_FORMATS VST3)
endif()
if(ZUV_BUILD_PLUGIN AND ZUV_BUILD_STANDALONE)
    list(APPEND ZUV_FORMATS Standalone)
endif()

# The support address hosts show (the VST3 factory, the LV2 maintainer) is
# the one the editor offers, read from the product's settings.
file(STRINGS ${CMAKE_SOURCE_DIR}/plugins/zuv/product/ProductSettings.h ZUV_SUPPORT_EMAIL_LINE
     REGEX "supportEmail = \"[^\"]+\"")
string(REGEX REPLACE ".*supportEmail = \"([^\"]+)\".*" "\\1" ZUV_SUPPORT_EMAIL "${ZUV_SUPPORT_EMAIL_LINE}")
if(NOT ZUV_SUPPORT_EMAIL MATCHES "^[^@ ]+@[^@ ]+$")
    message(FATAL_ERROR "no support address in plugins/zuv/product/ProductSettings.h")
endif()

juce_add_plugin(ZUV
    PRODUCT_NAME "ZUV"
    VERSION ${PROJECT_VERSION}
    COMPANY_NAME "zorvane"
    COMPANY_WEBSITE "https://zorvane.com"
    COMPANY_EMAIL "${ZUV_SUPPORT_EMAIL}"
    BUNDLE_ID "com.zorvane.zuv"
    PLUGIN_MANUFACTURER_CODE Zorv
    PLUGIN_CODE Zuv1
    FORMATS ${ZUV_FORMATS}
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS TRUE
    VST3_CATEGORIES Fx Dynamics
    LV2URI "https://zorvane.com/plugins/zuv"
    NEEDS_CURL TRUE
    NEEDS_WEB_BROWSER FALSE
    COPY_PLUGIN_AFTER_BUILD FALSE)

# JUCE writes the LV2 sidechain bus as plain optional audio inputs; hosts that
# route their own sidechain only into ports marked lv2:isSideChain (Ardour)
# would leave it unconnected. Runs after JUCE's own dsp.ttl step.
if(TARGET ZUV_LV2)
    # Our entry point wraps JUCE's, which is compiled under another name.
    target_sources(ZUV_LV2 PRIVATE ${CMAKE_SOURCE_DIR}/core/lv2/Lv2Entry.cpp)
    target_compile_definitions(ZUV_LV2 PRIVATE lv2_descriptor=juceLv2Descriptor)
    add_custom_command(TARGET ZUV_LV2 POST_BUILD
        COMMAND ${CMAKE_COMMAND} -DTTL=$<TARGET_FILE_DIR:ZUV_LV2>/dsp.ttl
                -P ${CMAKE_SOURCE_DIR}/cmake/Lv2SidechainPorts.cmake
        VERBATIM)
endif()

# The product's own code; the engine and core/ are libraries of their own.
file(GLOB_RECURSE ZUV_PRODUCT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/plugins/zuv/*.cpp)
list(FILTER ZUV_PRODUCT_SOURCES EXCLUDE REGEX "/plugins/zuv/engine/")
target_sources(ZUV PRIVATE ${ZUV_PRODUCT_SOURCES})
target_include_directories(ZUV PUBLIC ${CMAKE_SOURCE_DIR})
include(${CMAKE_SOURCE_DIR}/cmake/PlateGeometry.cmake)
# JUCE's headers are system headers to our code: their warnings are JUCE's.
target_include_directories(ZUV SYSTEM PRIVATE ${JUCE_MODULES_DIR})

target_compile_definitions(ZUV
    PUBLIC
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=1
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_USE_FLAC=0
        JUCE_USE_OGGVORBIS=0
        JUCE_MODAL_LOOPS_PERMITTED=0
        JUCE_SILENCE_XCODE_15_LINKER_WARNING=1
        # Debian's JUCE falls back to the bare product name wherever this is
        # not defined, which is no valid LV2 URI: define it for every unit.
        JucePlugin_LV2URI="https://zorvane.com/plugins/zuv")

# The Standalone app's wrapper needs JUCE's audio devices and utilities;
# builds without it (sanitizers, the Windows test pass) leave both out.
# zuv-render reads and writes audio files.
if("Standalone" IN_LIST ZUV_FORMATS)
    target_link_libraries(ZUV PRIVATE juce::juce_audio_utils)
endif()
target_link_libraries(ZUV
    PRIVATE
        juce::juce_audio_processors
        juce::juce_audio_formats
    PUBLIC
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags)

set_source_files_properties(${ZUV_PRODUCT_SOURCES} PROPERTIES COMPILE_OPTIONS "${ZUV_WARNINGS}")

# JUCE's headers parsed once per kind of target instead of once per source:
# the libraries (position-independent, hidden symbols) and the shared code
# take the header the core library parses; test programs name the program
# whose header they take (REUSE_FROM, same flags). JUCE's own module sources
# build their headers with settings of their own and never take one.
option(ZUV_PRECOMPILED_HEADERS "Parse JUCE's headers once per kind of target" ON)
if(ZUV_PRECOMPILED_HEADERS)
    file(GLOB juce_module_sources ${JUCE_MODULES_DIR}/*/*.cpp ${JUCE_MODULES_DIR}/*/*.mm)
    set_source_files_properties(${juce_module_sources} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endif()

function(zuv_precompile_juce target)
    if(NOT ZUV_PRECOMPILED_HEADERS)
        return()
    endif()
    cmake_parse_arguments(PCH "" "REUSE_FROM" "" ${ARGN})
    if(PCH_REUSE_FROM)
        target_precompile_headers(${target} REUSE_FROM ${PCH_REUSE_FROM})
    else()
        target_precompile_headers(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/PrecompiledJuce.h)
    endif()
endfunction()

# JUCE's headers and settings exactly as the shared code compiles them: its
# include paths, JUCE's module switches and the plug-in's identity, and
# JUCE's recommended flags. The core library, the editor kit, the tools,
# tests and benchmarks compile with these; linking it links no code.
add_library(zuv_juce_settings INTERFACE)
target_include_directories(zuv_juce_settings INTERFACE $<TARGET_PROPERTY:ZUV,INCLUDE_DIRECTORIES>)
target_include_directories(zuv_juce_settings SYSTEM INTERFACE ${JUCE_MODULES_DIR})
target_compile_definitions(zuv_juce_settings INTERFACE $<TARGET_PROPERTY:ZUV,COMPILE_DEFINITIONS>)
target_link_libraries(zuv_juce_settings INTERFACE juce::juce_recommended_config_flags juce::juce_recommended_warning_flags)

# Link the shared-code library into a tool, test or benchmark: the same
# compile definitions and include paths as the plug-in formats.
function(zuv_link_shared_code target)
    target_link_libraries(${target} PRIVATE ZUV zuv_juce_settings)
endfunction()

if(NOT ZUV_BUILD_PLUGIN)
    set_target_properties(ZUV_VST3 PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()

add_subdirectory(${CMAKE_SOURCE_DIR}/plugins/zuv/engine ${CMAKE_BINARY_DIR}/zuv_engine)
add_subdirectory(${CMAKE_SOURCE_DIR}/core ${CMAKE_BINARY_DIR}/zo_core)
target_link_libraries(ZUV PUBLIC zuv_engine PRIVATE zo_core)
zuv_precompile_juce(ZUV REUSE_FROM zo_core)
