import QtQuick
import Norvi

SectionScreen {
    hasBackButton: true
    DetailsPage { }
}
