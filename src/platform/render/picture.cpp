/*
 * Makes a picture's triangles on first request and returns the stored mesh from then on.
 */
#include "platform/render/picture.h"

namespace fb {

const PictureMesh& Picture::mesh() const {
    std::call_once(m_made, [this] {
        if (!m_make_mesh) return;
        m_mesh = m_make_mesh();
        m_make_mesh = nullptr;
    });
    return m_mesh;
}

}  // namespace fb
