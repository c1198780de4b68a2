# Pictures and fonts compiled into a static library, as juce_add_binary_data
# does, with two differences: the files are encoded again whenever one of
# them changes (JUCE's step waits for a change of the file list alone), and
# they may be files the build makes itself. Each resource is named after its
# file with the dot turned into an underscore ("logomoon_png").
function(zo_add_binary_data target)
    cmake_parse_arguments(ARG "" "NAMESPACE;HEADER_NAME" "SOURCES" ${ARGN})
    list(LENGTH ARG_SOURCES count)
    if(count LESS 1)
        message(FATAL_ERROR "zo_add_binary_data: ${target} has no files")
    endif()

    set(folder ${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_${target}/JuceLibraryCode)
    set(outputs ${folder}/${ARG_HEADER_NAME})
    foreach(index RANGE 1 ${count})
        list(APPEND outputs ${folder}/BinaryData${index}.cpp)
    endforeach()

    # The list juceaide reads, rewritten only when it changes so that a new
    # configure alone encodes nothing again.
    list(JOIN ARG_SOURCES "\n" listed)
    file(CONFIGURE OUTPUT ${folder}/input_file_list CONTENT "${listed}\n" @ONLY)

    # juceaide leaves a file whose text would not change untouched: the touch
    # tells the build it is up to date.
    add_custom_command(OUTPUT ${outputs}
        COMMAND juce::juceaide binarydata ${ARG_NAMESPACE} ${ARG_HEADER_NAME} ${folder} ${folder}/input_file_list
        COMMAND ${CMAKE_COMMAND} -E touch ${outputs}
        DEPENDS ${folder}/input_file_list ${ARG_SOURCES}
        COMMENT "Encoding the resources of ${target}"
        VERBATIM)

    add_library(${target} STATIC ${outputs})
    target_include_directories(${target} INTERFACE ${folder})
    target_compile_features(${target} PRIVATE cxx_std_17)
endfunction()
