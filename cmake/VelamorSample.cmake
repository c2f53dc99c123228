# The sample project the program opens on: its file from source/, its media made by
# ffmpeg at build time (no media is kept in the repository) into the build tree's
# source/sources/, where the project's "exPath" entries find them wherever the folder
# is installed. Each file is written under a temporary name and renamed when complete.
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
# velamor_sample_medium(NAME ffmpeg-arguments...): NAME made by ffmpeg from lavfi sources.
function(velamor_sample_medium name)
    get_filename_component(extension ${name} LAST_EXT)
    get_filename_component(stem ${name} NAME_WLE)
    set(partial ${media}/.${stem}.part${extension})
    add_custom_command(OUTPUT ${media}/${name}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${media}
        COMMAND ${ffmpeg} ${ARGN} ${partial}
        COMMAND ${CMAKE_COMMAND} -E rename ${partial} ${media}/${name}
        COMMENT "Making sample medium ${name}"
        VERBATIM)
    set(VELAMOR_SAMPLE_MEDIA ${VELAMOR_SAMPLE_MEDIA} ${media}/${name} PARENT_SCOPE)
endfunction()

# Five seconds of moving test pattern with a tone, 1280 x 720 H.264 and AAC.
velamor_sample_medium(sample.mp4
    -f lavfi -i testsrc2=size=1280x720:rate=25:duration=5
    -f lavfi -i sine=frequency=440:sample_rate=48000:duration=5
    -c:v libx264 -pix_fmt yuv420p -preset veryfast -c:a aac -ac 2 -movflags +faststart -shortest)
# A still picture of the same size.
velamor_sample_medium(sample.png -f lavfi -i smptehdbars=size=1280x720 -frames:v 1)
# Five seconds of a chord in AAC.
velamor_sample_medium(sample.m4a
    -f lavfi -i sine=frequency=261.63:sample_rate=48000:duration=5
    -f lavfi -i sine=frequency=329.63:sample_rate=48000:duration=5
    -filter_complex amerge=inputs=2 -c:a aac)

add_custom_target(velamor_sample ALL DEPENDS ${VELAMOR_SAMPLE_MEDIA})
