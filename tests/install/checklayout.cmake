# Installs the build into PREFIX and checks the layout the programs rely on: programs in
# bin/, shipped files in resource/ (beside bin/, as "../resource"), the sample project
# and its media in source/ with a new project's sample pictures. Then starts the
# installed program on the sample project.
if(NOT BUILD_DIR OR NOT PREFIX)
    message(FATAL_ERROR "usage: cmake -DBUILD_DIR=... -DPREFIX=... -P checklayout.cmake")
endif()
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${result}): ${errors}")
endif()

set(missing)
foreach(path bin/Velamor resource/config/installation.ini source/sample.vlprj
             source/sources/sample.mp4 source/sources/sample.png source/sources/sample.m4a
             source/test1.png source/test2.png source/test3.png)
    if(NOT EXISTS ${PREFIX}/${path})
        list(APPEND missing ${path})
    endif()
endforeach()
# Every program the build put in its bin/ is installed beside the others.
file(GLOB built RELATIVE ${BUILD_DIR}/bin ${BUILD_DIR}/bin/*)
foreach(program ${built})
    if(NOT IS_DIRECTORY ${BUILD_DIR}/bin/${program} AND NOT EXISTS ${PREFIX}/bin/${program})
        list(APPEND missing bin/${program})
    endif()
endforeach()
foreach(path resource/compiled)
    if(EXISTS ${PREFIX}/${path})
        message(FATAL_ERROR "${path} is built into the program and must not be installed")
    endif()
endforeach()
file(GLOB partial ${PREFIX}/source/sources/.* ${PREFIX}/source/.*.part.*)
if(missing OR partial)
    message(FATAL_ERROR "install layout: missing ${missing}; unfinished ${partial}")
endif()

# The installed program, away from the build tree, with a data root, a runtime folder
# (its single-instance guard) and a loopback command port of its own; it ends by itself
# once its window is shown with the project.
set(ENV{HOME} ${PREFIX}/home)
set(ENV{XDG_DATA_HOME} ${PREFIX}/home/.local/share)
file(MAKE_DIRECTORY ${PREFIX}/runtime)
file(CHMOD ${PREFIX}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(ENV{XDG_RUNTIME_DIR} ${PREFIX}/runtime)
set(ENV{VELAMOR_COMMAND_PORT} 0)
set(ENV{VELAMOR_QUIT_WHEN_SHOWN} 1)
set(ENV{VELAMOR_NO_DAEMON} 1)
set(ENV{QT_DEBUG_PLUGINS} 0)
if(NOT DEFINED ENV{DISPLAY})
    set(ENV{QT_QPA_PLATFORM} offscreen)
endif()
execute_process(COMMAND ${PREFIX}/bin/Velamor ${PREFIX}/source/sample.vlprj
                WORKING_DIRECTORY ${PREFIX} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors
                TIMEOUT 120)
if(NOT result EQUAL 0 OR NOT output MATCHES "main window shown with the project ${PREFIX}/source/sample.vlprj")
    message(FATAL_ERROR "installed Velamor failed (${result}):\n${output}\n${errors}")
endif()
message(STATUS "install layout complete in ${PREFIX}")
