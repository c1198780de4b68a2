# Where things sit on ZUV's plate is written once, in
# plugins/zuv/ui/PlateGeometry.toml: the build writes the header the editor
# places its controls from, and paints the plate art from the same file
# (resources/CMakeLists.txt), so the two cannot part.
set(ZUV_PLATE_GEOMETRY ${CMAKE_SOURCE_DIR}/plugins/zuv/ui/PlateGeometry.toml)
set(writer ${CMAKE_SOURCE_DIR}/tools/zuv-art/write_geometry_header.py)
set(generated ${CMAKE_BINARY_DIR}/generated)
set(header ${generated}/plugins/zuv/ui/PlateGeometryData.h)
add_custom_command(OUTPUT ${header}
    COMMAND ${ZUV_PYTHON} -B ${writer} ${ZUV_PLATE_GEOMETRY} ${header}
    DEPENDS ${ZUV_PLATE_GEOMETRY} ${writer} ${CMAKE_SOURCE_DIR}/tools/zuv-art/plate_geometry.py
    COMMENT "Writing the plate geometry header"
    VERBATIM)
target_sources(ZUV PRIVATE ${header})
target_include_directories(ZUV PUBLIC ${generated})
