# The sample project the program opens on: its file from source/, its media made by
# ffmpeg at build time (no media is kept in the repository) into the build tree's
# source/sources/, where the project's "exPath" entries find them wherever the folder
# is installed; a new project's sample pictures beside it in source/. Each file is
# written under a temporary name and renamed when complete.
set(VELAMOR_SAMPLE_DIR ${CMAKE_BINARY_DIR}/source)
configure_file(${CMAKE_SOURCE_DIR}/source/sample.vlprj ${VELAMOR_SAMPLE_DIR}/sample.vlprj COPYONLY)
# The pictures the media elements show and name beside the program (audio background,
# thumbnails, the picture a stream shows while it loads).
file(GLOB VELAMOR_SOURCE_PICTURES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/source/*.png)
foreach(picture ${VELAMOR_SOURCE_PICTURES})
    get_filename_component(name ${picture} NAME)
    configure_file(${picture} ${VELAMOR_SAMPLE_DIR}/${name} COPYONLY)
endforeach()

find_program(VELAMOR_FFMPEG ffmpeg)
if(NOT VELAMOR_FFMPEG)
    message(WARNING "ffmpeg not found: the sample project is built without its media")
    return()
endif()

set(media ${VELAMOR_SAMPLE_DIR}/sources)
set(ffmpeg ${VELAMOR_FFMPEG} -nostdin -y -v error)
set(VELAMOR_SAMPLE_MEDIA)
# velamor_sample_file(FOLDER NAME ffmpeg-arguments...): NAME in FOLDER, made by ffmpeg
# from lavfi sources.
function(velamor_sample_file folder name)
    get_filename_component(extension ${name} LAST_EXT)
    get_filename_component(stem ${name} NAME_WLE)
    set(partial ${folder}/.${stem}.part${extension})
    add_custom_command(OUTPUT ${folder}/${name}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${ffmpeg} ${ARGN} ${partial}
        COMMAND ${CMAKE_COMMAND} -E rename ${partial} ${folder}/${name}
        COMMENT "Making sample medium ${name}"
        VERBATIM)
    set(VELAMOR_SAMPLE_MEDIA ${VELAMOR_SAMPLE_MEDIA} ${folder}/${name} PARENT_SCOPE)
endfunction()

# Five seconds of moving test pattern with a tone, 1280 x 720 H.264 and AAC.
velamor_sample_file(${media} sample.mp4
    -f lavfi -i testsrc2=size=1280x720:rate=25:duration=5
    -f lavfi -i sine=frequency=440:sample_rate=48000:duration=5
    -c:v libx264 -pix_fmt yuv420p -preset veryfast -c:a aac -ac 2 -movflags +faststart -shortest)
# A still picture of the same size.
velamor_sample_file(${media} sample.png -f lavfi -i smptehdbars=size=1280x720 -frames:v 1)
# Five seconds of a chord in AAC.
velamor_sample_file(${media} sample.m4a
    -f lavfi -i sine=frequency=261.63:sample_rate=48000:duration=5
    -f lavfi -i sine=frequency=329.63:sample_rate=48000:duration=5
    -filter_complex amerge=inputs=2 -c:a aac)
# The three pictures a new project's library starts with, beside the sample project
# ("../source/test1.png" seen from the program folder).
velamor_sample_file(${VELAMOR_SAMPLE_DIR} test1.png -f lavfi -i testsrc2=size=1280x720 -frames:v 1)
velamor_sample_file(${VELAMOR_SAMPLE_DIR} test2.png -f lavfi -i rgbtestsrc=size=1280x720 -frames:v 1)
velamor_sample_file(${VELAMOR_SAMPLE_DIR} test3.png -f lavfi -i mandelbrot=size=1280x720:maxiter=256 -frames:v 1)

add_custom_target(velamor_sample ALL DEPENDS ${VELAMOR_SAMPLE_MEDIA})
