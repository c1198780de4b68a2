# Debian's Python with the imaging packages scripts/setup.sh installs: the
# build paints the plate art and writes the plate geometry's header with it,
# and the Python tools' tests run on it.
set(ZUV_PYTHON /usr/bin/python3 CACHE FILEPATH "Debian's Python with numpy, PIL and scipy")
execute_process(COMMAND ${ZUV_PYTHON} -c "import numpy, PIL, tomllib"
    RESULT_VARIABLE zuv_python_ok OUTPUT_QUIET ERROR_QUIET)
if(NOT zuv_python_ok EQUAL 0)
    message(FATAL_ERROR "${ZUV_PYTHON} cannot import numpy, PIL and tomllib, with which the build paints the "
                        "plate art (scripts/setup.sh installs python3-numpy and python3-pil)")
endif()
