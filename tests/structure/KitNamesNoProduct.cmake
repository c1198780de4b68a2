# The editor kit (gui/) and the plug-in core (core/) serve any product: they
# neither include a product's code nor name it. The one exception is the
# kit's knob style table, which loads its face images by name.
# Run as: cmake -DSOURCE_DIR=<repo> -P KitNamesNoProduct.cmake
set(allowed "\"zuvknob_png\"" "\"zuv2knobglatt_png\"" "\"zuv2knobriffel_png\"")

file(GLOB sources ${SOURCE_DIR}/gui/*.h ${SOURCE_DIR}/gui/*.cpp ${SOURCE_DIR}/core/*.h ${SOURCE_DIR}/core/*.cpp)
if(NOT sources)
    message(FATAL_ERROR "no kit sources under ${SOURCE_DIR}")
endif()

set(failures "")
foreach(source IN LISTS sources)
    file(STRINGS ${source} lines)
    foreach(line IN LISTS lines)
        set(stripped "${line}")
        foreach(name IN LISTS allowed)
            string(REPLACE "${name}" "" stripped "${stripped}")
        endforeach()
        string(TOLOWER "${stripped}" lower)
        if(lower MATCHES "zuv" OR stripped MATCHES "#include[ \t]*[\"<]plugins/")
            file(RELATIVE_PATH shown ${SOURCE_DIR} ${source})
            string(APPEND failures "\n  ${shown}: ${line}")
        endif()
    endforeach()
endforeach()

if(failures)
    message(FATAL_ERROR "kit code names the product:${failures}")
endif()
list(LENGTH sources count)
message(STATUS "${count} kit sources checked")
