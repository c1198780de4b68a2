# Debian's hardening flags, as dpkg-buildflags gives them with everything on
# (fortified libc calls, stack protector, read-only relocations bound at
# start): the package's programs and plug-ins are built as Debian builds its
# own. The build type keeps its optimisation and debug settings, so
# dpkg-buildflags' -g -O2 are left out. Native Linux builds only: the
# sanitizers bring checks of their own that _FORTIFY_SOURCE gets in the way
# of, and a cross build makes no Debian binaries.
option(ZUV_DEBIAN_HARDENING "Build with Debian's hardening flags (dpkg-buildflags)" ON)

if(NOT ZUV_DEBIAN_HARDENING OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR CMAKE_CROSSCOMPILING
   OR ZUV_SANITIZE OR ZUV_TSAN OR ZUV_FUZZ)
    return()
endif()

find_program(ZUV_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT ZUV_DPKG_BUILDFLAGS)
    message(STATUS "dpkg-buildflags not found: built without Debian's hardening flags")
    return()
endif()

function(zuv_debian_buildflags kind out)
    # Run in the source folder, so its path in the debug information and in
    # assertion messages is mapped to "." (-ffile-prefix-map).
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all "DEB_${kind}_MAINT_STRIP=-g -O2"
                ${ZUV_DPKG_BUILDFLAGS} --get ${kind}
        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
        OUTPUT_VARIABLE flags
        OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    set(${out} "${flags}" PARENT_SCOPE)
endfunction()

zuv_debian_buildflags(CPPFLAGS zuv_hardening_cppflags)
zuv_debian_buildflags(CFLAGS zuv_hardening_cflags)
zuv_debian_buildflags(CXXFLAGS zuv_hardening_cxxflags)
zuv_debian_buildflags(LDFLAGS zuv_hardening_ldflags)
list(JOIN zuv_hardening_cppflags " " cppflags_text)
list(JOIN zuv_hardening_cxxflags " " cxxflags_text)
list(JOIN zuv_hardening_ldflags " " ldflags_text)
message(STATUS "Debian's hardening flags: ${cppflags_text} ${cxxflags_text} ${ldflags_text}")

add_compile_options(${zuv_hardening_cppflags} "$<$<COMPILE_LANGUAGE:C>:${zuv_hardening_cflags}>"
                    "$<$<COMPILE_LANGUAGE:CXX>:${zuv_hardening_cxxflags}>")
add_link_options(${zuv_hardening_ldflags})
