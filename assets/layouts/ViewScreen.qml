import QtQuick
import Norvi

SectionScreen { ViewContent { } }
