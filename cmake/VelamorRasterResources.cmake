# velamor_raster_resources(OUT_VAR QRC ...): for each resource file QRC, a copy in the build
# tree whose SVG drawings listed under a raster name (".png", ".ico") are the rasters their
# names say, drawn at build time by iconraster (cmake/iconraster); OUT_VAR names the
# copies for qt5_add_resources. Every other entry keeps its file, under the same name.
function(velamor_raster_resources out_var)
    set(copies)
    foreach(qrc ${ARGN})
        get_filename_component(qrc_dir ${qrc} DIRECTORY)
        get_filename_component(qrc_name ${qrc} NAME_WE)
        set(raster_dir ${CMAKE_CURRENT_BINARY_DIR}/rasters/${qrc_name})
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${qrc})
        file(READ ${qrc} text)
        set(pairs)
        set(drawings)
        set(rasters)
        string(REGEX MATCHALL "<file[^>]*>[^<]+</file>" entries "${text}")
        foreach(entry ${entries})
            string(REGEX REPLACE "^<file[^>]*>([^<]+)</file>$" "\\1" file "${entry}")
            if(entry MATCHES "alias=\"([^\"]+)\"")
                set(alias ${CMAKE_MATCH_1})
            else()
                set(alias ${file})
            endif()
            get_filename_component(source ${file} ABSOLUTE BASE_DIR ${qrc_dir})
            if(alias MATCHES "\\.(png|ico)$" AND file MATCHES "\\.svg$")
                set(raster ${raster_dir}/${alias})
                list(APPEND pairs ${source} ${raster})
                list(APPEND drawings ${source})
                list(APPEND rasters ${raster})
                set(source ${raster})
            endif()
            string(REPLACE "${entry}" "<file alias=\"${alias}\">${source}</file>" text "${text}")
        endforeach()
        set(copy ${CMAKE_CURRENT_BINARY_DIR}/rasters/${qrc_name}.qrc)
        # Written only when it changes, so that a new configure rebuilds nothing.
        file(WRITE ${copy}.new "${text}")
        configure_file(${copy}.new ${copy} COPYONLY)
        if(rasters)
            # The tool runs at build time: a sanitizer build's own checks of Qt's leaks at
            # exit must not fail the build.
            add_custom_command(OUTPUT ${rasters}
                COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 TSAN_OPTIONS=report_bugs=0
                        $<TARGET_FILE:iconraster> ${pairs}
                DEPENDS iconraster ${drawings} ${qrc}
                COMMENT "Drawing the rasters of ${qrc_name}.qrc"
                VERBATIM)
        endif()
        list(APPEND copies ${copy})
    endforeach()
    set(${out_var} ${copies} PARENT_SCOPE)
endfunction()
